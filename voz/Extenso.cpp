#include "voz/Extenso.h"

#include "lookup/Moeda.h"

#include <QStringList>
#include <memory>
#include <unicode/locid.h>
#include <unicode/rbnf.h>

namespace {

// Building the rules takes far longer than using them; an ICU formatter is not shared between threads.
icu::RuleBasedNumberFormat* Soletrador()
{
    thread_local std::unique_ptr<icu::RuleBasedNumberFormat> soletrador = [] {
        UErrorCode estado = U_ZERO_ERROR;
        auto regras = std::make_unique<icu::RuleBasedNumberFormat>(
            icu::URBNF_SPELLOUT, icu::Locale("pt", "BR"), estado);
        if (U_SUCCESS(estado))
            regras->setDefaultRuleSet(icu::UnicodeString(u"%spellout-cardinal-masculine"), estado);
        return U_SUCCESS(estado) ? std::move(regras) : nullptr;
    }();
    return soletrador.get();
}

QString Reais(qint64 reais)
{
    if (reais == 1)
        return QStringLiteral("um real");
    // A number ending in "milhão", "bilhões"... takes "de" before the currency.
    const bool milhoesRedondos = reais != 0 && reais % 1000000 == 0;
    return NumeroPorExtenso(reais)
        + (milhoesRedondos ? QStringLiteral(" de reais") : QStringLiteral(" reais"));
}

QString Centavos(qint64 centavos)
{
    return NumeroPorExtenso(centavos)
        + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
}

} // namespace

QString NumeroPorExtenso(qint64 numero)
{
    icu::RuleBasedNumberFormat* soletrador = Soletrador();
    // Without ICU's rules the digits are left for the voice to read.
    if (!soletrador)
        return QString::number(numero);
    icu::UnicodeString texto;
    icu::FieldPosition posicao;
    soletrador->format(static_cast<int64_t>(numero), texto, posicao);
    return QString(reinterpret_cast<const QChar*>(texto.getBuffer()), texto.length());
}

QString ValorPorExtenso(qint64 decimilesimos)
{
    const qint64 centavos = CentavosArredondados(decimilesimos);
    // Whole cents are a hundredth of the range, so their magnitude never overflows.
    const qint64 reais = qAbs(centavos / 100);
    const qint64 fracao = qAbs(centavos % 100);
    QStringList partes;
    if (reais != 0 || fracao == 0)
        partes << Reais(reais);
    if (fracao != 0)
        partes << Centavos(fracao);
    const QString texto = partes.join(QStringLiteral(" e "));
    return centavos < 0 ? QStringLiteral("menos ") + texto : texto;
}
