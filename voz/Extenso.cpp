#include "voz/Extenso.h"

#include "lookup/Moeda.h"

#include <QStringList>
#include <array>
#include <limits>

namespace {

constexpr std::array<const char16_t*, 20> Unidades { u"zero", u"um", u"dois", u"três", u"quatro", u"cinco",
    u"seis", u"sete", u"oito", u"nove", u"dez", u"onze", u"doze", u"treze", u"catorze", u"quinze",
    u"dezesseis", u"dezessete", u"dezoito", u"dezenove" };
constexpr std::array<const char16_t*, 10> Dezenas { u"", u"", u"vinte", u"trinta", u"quarenta", u"cinquenta",
    u"sessenta", u"setenta", u"oitenta", u"noventa" };
constexpr std::array<const char16_t*, 10> Centenas { u"", u"cento", u"duzentos", u"trezentos",
    u"quatrocentos", u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos" };

struct Grandeza {
    qint64 Valor;
    const char16_t* Singular;
    const char16_t* Plural;
};

constexpr std::array<Grandeza, 4> Grandezas { {
    { Q_INT64_C(1000000000000000), u"quatrilhão", u"quatrilhões" },
    { Q_INT64_C(1000000000000), u"trilhão", u"trilhões" },
    { Q_INT64_C(1000000000), u"bilhão", u"bilhões" },
    { Q_INT64_C(1000000), u"milhão", u"milhões" },
} };

// Beyond the quatrillions the rules give up on words and group the digits.
constexpr qint64 LimitePalavras = Q_INT64_C(1000000000000000000);

// The words are appended to one text: a number's words are short, and a text of their own each would cost
// more than the spelling itself.
void AbaixoDeMil(QString& saida, qint64 numero)
{
    if (numero < 20) {
        saida += QStringView(Unidades[size_t(numero)]);
    } else if (numero < 100) {
        saida += QStringView(Dezenas[size_t(numero / 10)]);
        if (numero % 10 != 0) {
            saida += QStringView(u" e ");
            AbaixoDeMil(saida, numero % 10);
        }
    } else if (numero == 100) {
        saida += QStringView(u"cem");
    } else {
        saida += QStringView(Centenas[size_t(numero / 100)]);
        if (numero % 100 != 0) {
            saida += QStringView(u" e ");
            AbaixoDeMil(saida, numero % 100);
        }
    }
}

void Positivo(QString& saida, qint64 numero);

// What follows "mil", "milhão"...: joined by "e" when it is below a hundred or a round number of hundreds
// ("mil e cem", "um milhão e quinhentos mil"), by a space otherwise ("mil duzentos e trinta e quatro").
void Resto(QString& saida, qint64 resto)
{
    if (resto == 0)
        return;
    const bool comE = resto < 100 || resto % 100 == 0;
    saida += comE ? QStringView(u" e ") : QStringView(u" ");
    Positivo(saida, resto);
}

void Positivo(QString& saida, qint64 numero)
{
    for (const Grandeza& grandeza : Grandezas)
        if (numero >= grandeza.Valor) {
            const qint64 quantas = numero / grandeza.Valor;
            Positivo(saida, quantas);
            saida += u' ';
            saida += QStringView(quantas == 1 ? grandeza.Singular : grandeza.Plural);
            Resto(saida, numero % grandeza.Valor);
            return;
        }
    if (numero >= 1000) {
        const qint64 milhares = numero / 1000;
        if (milhares != 1) {
            Positivo(saida, milhares);
            saida += u' ';
        }
        saida += QStringView(u"mil");
        Resto(saida, numero % 1000);
        return;
    }
    AbaixoDeMil(saida, numero);
}

QString Palavras(qint64 numero)
{
    QString saida;
    // Room for all but the longest numbers' words.
    saida.reserve(160);
    Positivo(saida, numero);
    return saida;
}

QString DigitosAgrupados(quint64 numero)
{
    QString digitos = QString::number(numero);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, u'.');
    return digitos;
}

QString Reais(qint64 reais, Soletrador soletrador)
{
    if (reais == 1)
        return QStringLiteral("um real");
    // A number ending in "milhão", "bilhões"... takes "de" before the currency.
    const bool milhoesRedondos = reais != 0 && reais % 1000000 == 0;
    return soletrador(reais) + (milhoesRedondos ? QStringLiteral(" de reais") : QStringLiteral(" reais"));
}

QString Centavos(qint64 centavos, Soletrador soletrador)
{
    return soletrador(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
}

} // namespace

QString NumeroPorExtenso(qint64 numero)
{
    // The magnitude as unsigned: the smallest qint64 has no positive counterpart.
    const quint64 magnitude = numero < 0 ? 0 - quint64(numero) : quint64(numero);
    // The one number whose sign the rules cannot take off is written with a minus sign.
    if (numero == std::numeric_limits<qint64>::min())
        return u'-' + DigitosAgrupados(magnitude);
    const QString palavras
        = magnitude >= quint64(LimitePalavras) ? DigitosAgrupados(magnitude) : Palavras(qint64(magnitude));
    return numero < 0 ? QStringLiteral("menos ") + palavras : palavras;
}

QString ValorPorExtenso(qint64 decimilesimos)
{
    return ValorPorExtenso(decimilesimos, NumeroPorExtenso);
}

QString ValorPorExtenso(qint64 decimilesimos, Soletrador soletrador)
{
    const qint64 centavos = CentavosArredondados(decimilesimos);
    // Whole cents are a hundredth of the range, so their magnitude never overflows.
    const qint64 reais = qAbs(centavos / 100);
    const qint64 fracao = qAbs(centavos % 100);
    QStringList partes;
    if (reais != 0 || fracao == 0)
        partes << Reais(reais, soletrador);
    if (fracao != 0)
        partes << Centavos(fracao, soletrador);
    const QString texto = partes.join(QStringLiteral(" e "));
    return centavos < 0 ? QStringLiteral("menos ") + texto : texto;
}
