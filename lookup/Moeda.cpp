#include "lookup/Moeda.h"

namespace {

// Two digits in the locale's own digits: 100 + n is written and its leading "1" dropped.
QString DuasCasas(int n, const QLocale& localidade)
{
    return localidade.toString(100 + n).mid(localidade.toString(1).size());
}

// The amount without sign, grouped; built from integers so that every qint64 comes out exact.
QString ValorAbsoluto(qint64 centavos, const QLocale& localidade)
{
    const qint64 inteiro = qAbs(centavos / 100);
    const int fracao = static_cast<int>(qAbs(centavos % 100));
    return localidade.toString(inteiro) + localidade.decimalPoint() + DuasCasas(fracao, localidade);
}

// "pt_BR.UTF-8@euro" names the locale pt_BR: the encoding and the modifier say nothing about money.
QString SemCodificacao(QString nome)
{
    for (const QChar fim : { u'.', u'@' }) {
        const int posicao = nome.indexOf(fim);
        if (posicao >= 0)
            nome.truncate(posicao);
    }
    return nome;
}

}

// Division truncates toward zero, so the remainder carries the sign and no step can overflow.
qint64 CentavosArredondados(qint64 decimilesimos)
{
    qint64 centavos = decimilesimos / 100;
    const qint64 resto = decimilesimos % 100;
    const bool impar = centavos % 2 != 0;
    if (resto > 50 || (resto == 50 && impar))
        ++centavos;
    else if (resto < -50 || (resto == -50 && impar))
        --centavos;
    return centavos;
}

namespace {

QString TextoMoedaQt(qint64 centavos, const QLocale& localidade)
{
    // QLocale keeps its currency patterns private: format one unit, which is exact in a double,
    // and put the real amount where the "1.00" of that sample stands.
    QString texto = localidade.toCurrencyString(centavos < 0 ? -1.0 : 1.0, QString(), 2);
    const QString um = localidade.toString(1.0, 'f', 2);
    const int posicao = texto.indexOf(um);
    // A locale that writes money with other digits than its numbers (a system backend may) gets
    // QLocale's own formatting, exact for any amount a till will ever see.
    if (posicao < 0)
        return localidade.toCurrencyString(static_cast<double>(centavos) / 100, QString(), 2);
    return texto.replace(posicao, um.size(), ValorAbsoluto(centavos, localidade));
}

}

QString TextoMoeda(qint64 decimilesimos, const QLocale& localidade)
{
    return TextoMoedaQt(CentavosArredondados(decimilesimos), localidade);
}

EscritaMoeda::EscritaMoeda(std::function<QString(qint64 centavos)> escrever)
    : m_Escrever(std::move(escrever))
{ }

EscritaMoeda::EscritaMoeda(const QLocale& localidade)
    : m_Escrever([localidade](qint64 centavos) { return TextoMoedaQt(centavos, localidade); })
{ }

EscritaMoeda::EscritaMoeda(const FormatoMoeda& formato)
    : m_Escrever([formato](qint64 centavos) { return TextoMoeda(centavos, formato); })
{ }

QLocale LocalidadeMonetaria()
{
    QString nome;
    for (const char* variavel : { "LC_ALL", "LC_MONETARY", "LANG" }) {
        nome = qEnvironmentVariable(variavel);
        if (!nome.isEmpty())
            break;
    }
    const QLocale localidade(SemCodificacao(nome));
    // A machine left on "C"/"POSIX" or an unknown name would show no currency symbol at all; the
    // store sells in reais, so those fall back to Brazilian Portuguese.
    if (localidade.language() == QLocale::C)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return localidade;
}
