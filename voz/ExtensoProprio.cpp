#include "voz/ExtensoProprio.h"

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

QString Texto(const char16_t* palavra)
{
    return QString::fromUtf16(palavra);
}

QString AbaixoDeMil(qint64 numero)
{
    if (numero < 20)
        return Texto(Unidades[size_t(numero)]);
    if (numero < 100) {
        const QString dezena = Texto(Dezenas[size_t(numero / 10)]);
        return numero % 10 == 0 ? dezena : dezena + QStringLiteral(" e ") + AbaixoDeMil(numero % 10);
    }
    if (numero == 100)
        return QStringLiteral("cem");
    const QString centena = Texto(Centenas[size_t(numero / 100)]);
    return numero % 100 == 0 ? centena : centena + QStringLiteral(" e ") + AbaixoDeMil(numero % 100);
}

QString Positivo(qint64 numero);

// What follows "mil", "milhão"...: joined by "e" when it is below a hundred or a round number of hundreds
// ("mil e cem", "um milhão e quinhentos mil"), by a space otherwise ("mil duzentos e trinta e quatro").
QString Resto(qint64 resto)
{
    if (resto == 0)
        return {};
    const bool comE = resto < 100 || resto % 100 == 0;
    return (comE ? QStringLiteral(" e ") : QStringLiteral(" ")) + Positivo(resto);
}

QString Positivo(qint64 numero)
{
    for (const Grandeza& grandeza : Grandezas)
        if (numero >= grandeza.Valor) {
            const qint64 quantas = numero / grandeza.Valor;
            return Positivo(quantas) + u' ' + Texto(quantas == 1 ? grandeza.Singular : grandeza.Plural)
                + Resto(numero % grandeza.Valor);
        }
    if (numero >= 1000) {
        const qint64 milhares = numero / 1000;
        const QString mil
            = milhares == 1 ? QStringLiteral("mil") : Positivo(milhares) + QStringLiteral(" mil");
        return mil + Resto(numero % 1000);
    }
    return AbaixoDeMil(numero);
}

QString DigitosAgrupados(quint64 numero)
{
    QString digitos = QString::number(numero);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, u'.');
    return digitos;
}

} // namespace

QString NumeroPorExtensoProprio(qint64 numero)
{
    // The magnitude as unsigned: the smallest qint64 has no positive counterpart.
    const quint64 magnitude = numero < 0 ? 0 - quint64(numero) : quint64(numero);
    // The one number whose sign the rules cannot take off is written with a minus sign.
    if (numero == std::numeric_limits<qint64>::min())
        return u'-' + DigitosAgrupados(magnitude);
    const QString palavras
        = magnitude >= quint64(LimitePalavras) ? DigitosAgrupados(magnitude) : Positivo(qint64(magnitude));
    return numero < 0 ? QStringLiteral("menos ") + palavras : palavras;
}
