#include "voz/TextoFalado.h"

#include <QRegularExpression>

namespace {

struct Abreviacao {
    const char16_t* Sigla;
    const char16_t* Singular;
    const char16_t* Plural;
    // Written out only after a number: alone, "g" or "l" may be a size or a letter.
    bool SoAposNumero;
};

// Read as a store's staff reads them aloud: "kg" is "quilo", alone too ("Banana Prata kg").
constexpr Abreviacao Abreviacoes[] = {
    { u"kg", u"quilo", u"quilos", false },
    { u"mg", u"miligrama", u"miligramas", false },
    { u"ml", u"mililitro", u"mililitros", false },
    { u"lt", u"litro", u"litros", true },
    { u"g", u"grama", u"gramas", true },
    { u"l", u"litro", u"litros", true },
    { u"un", u"unidade", u"unidades", false },
    { u"und", u"unidade", u"unidades", false },
    { u"dz", u"dúzia", u"dúzias", false },
    { u"cx", u"caixa", u"caixas", false },
    { u"pct", u"pacote", u"pacotes", false },
};

const Abreviacao& Procurar(const QString& sigla)
{
    for (const Abreviacao& item : Abreviacoes)
        if (sigla.compare(QString::fromUtf16(item.Sigla), Qt::CaseInsensitive) == 0)
            return item;
    Q_UNREACHABLE();
}

QString Siglas(bool tambemSozinhas)
{
    QStringList siglas;
    for (const Abreviacao& item : Abreviacoes)
        if (!tambemSozinhas || !item.SoAposNumero)
            siglas << QString::fromUtf16(item.Sigla);
    return siglas.join(u'|');
}

const QRegularExpression& Padrao()
{
    // 1-2: a number and the abbreviation after it, glued or spaced; 3: a way of selling alone;
    // 4: "c/" or "s/" opening a word.
    static const QRegularExpression padrao(
        QStringLiteral("(?<![\\d.,])(\\d+(?:[.,]\\d+)?)\\s*(%1)(?![\\p{L}\\p{N}])"
                       "|(?<![\\p{L}\\p{N}])(%2)(?![\\p{L}\\p{N}])"
                       "|(?<![\\p{L}\\p{N}])([cs])/\\s*")
            .arg(Siglas(false), Siglas(true)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return padrao;
}

// One of a unit is singular; "1,0" is one as well, "1,5" is not.
bool Unidade(const QString& numero)
{
    static const QRegularExpression um(QStringLiteral("^0*1(?:[.,]0+)?$"));
    return um.match(numero).hasMatch();
}

QString Substituto(const QRegularExpressionMatch& achado)
{
    if (achado.capturedLength(1) > 0) {
        const Abreviacao& sigla = Procurar(achado.captured(2));
        const QString numero = achado.captured(1);
        return numero + u' ' + QString::fromUtf16(Unidade(numero) ? sigla.Singular : sigla.Plural);
    }
    if (achado.capturedLength(3) > 0)
        return QString::fromUtf16(Procurar(achado.captured(3)).Singular);
    return achado.captured(4).compare(QStringLiteral("c"), Qt::CaseInsensitive) == 0 ? QStringLiteral("com ")
                                                                                     : QStringLiteral("sem ");
}

} // namespace

QString TextoFalado(const QString& produto)
{
    QString falado;
    qsizetype depoisDoUltimo = 0;
    auto achados = Padrao().globalMatch(produto);
    while (achados.hasNext()) {
        const QRegularExpressionMatch achado = achados.next();
        falado += QStringView(produto).mid(depoisDoUltimo, achado.capturedStart() - depoisDoUltimo);
        falado += Substituto(achado);
        depoisDoUltimo = achado.capturedEnd();
    }
    falado += QStringView(produto).mid(depoisDoUltimo);
    return falado.trimmed();
}
