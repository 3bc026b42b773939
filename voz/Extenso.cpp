#include "voz/Extenso.h"

#include "lookup/Moeda.h"

#include <QStringList>

namespace {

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
