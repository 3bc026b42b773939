/*
 * Builds a beep as raw samples in a fresh buffer, appended in playing order: one high tone for
 * Encontrado, two low ones around a silence for any other value.
 */
#include "voz/Tons.h"

#include "voz/SaidaAudio.h"

#include <algorithm>
#include <cmath>

namespace {

struct Toque {
    double Hertz;
    int Milissegundos;
};

constexpr Toque Agudo { 1568.0, 150 };
constexpr Toque Grave { 392.0, 150 };
constexpr int PausaMs = 100;
constexpr double Pi = 3.14159265358979323846;
// Peaks near 13107, so the rounded sample always fits a qint16.
constexpr double Volume = 0.4 * 32767;
// Ramps at both ends: a sine cut off mid-swing clicks.
constexpr int RampaMs = 8;

int Amostras(int milissegundos)
{
    // Multiplies before dividing, since 150 / 1000 alone is 0 in integers.
    return SaidaAudio::TaxaAmostras * milissegundos / 1000;
}

void AcrescentarToque(QByteArray& destino, const Toque& toque)
{
    const int total = Amostras(toque.Milissegundos);
    const int rampa = Amostras(RampaMs);
    for (int i = 0; i < total; ++i) {
        // Climbs from 0 at the first sample, is capped at 1, and returns to 0 at the last, so tone
        // and silence meet without a jump.
        const double envelope = std::min({ 1.0, double(i) / rampa, double(total - 1 - i) / rampa });
        const double fase = 2 * Pi * toque.Hertz * i / SaidaAudio::TaxaAmostras;
        const auto amostra = static_cast<qint16>(std::lround(Volume * envelope * std::sin(fase)));
        destino.append(reinterpret_cast<const char*>(&amostra), sizeof amostra);
    }
}

void AcrescentarPausa(QByteArray& destino, int milissegundos)
{
    // Zero is silence for signed samples.
    destino.append(QByteArray(Amostras(milissegundos) * int(sizeof(qint16)), '\0'));
}

} // namespace

QByteArray AmostrasTom(Locutor::Tom tom)
{
    QByteArray amostras;
    if (tom == Locutor::Tom::Encontrado) {
        AcrescentarToque(amostras, Agudo);
    } else {
        AcrescentarToque(amostras, Grave);
        AcrescentarPausa(amostras, PausaMs);
        AcrescentarToque(amostras, Grave);
    }
    return amostras;
}
