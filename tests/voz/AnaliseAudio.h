#pragma once

#include <QByteArray>
#include <QList>
#include <cstring>

// Measures of 16-bit mono samples, for checking sound without a device.
namespace AnaliseAudio {

inline QList<qint16> Amostras(const QByteArray& bytes)
{
    QList<qint16> amostras(bytes.size() / 2);
    std::memcpy(amostras.data(), bytes.constData(), size_t(amostras.size()) * 2);
    return amostras;
}

inline int Pico(const QList<qint16>& amostras)
{
    int pico = 0;
    for (qint16 a : amostras)
        pico = qMax(pico, qAbs(int(a)));
    return pico;
}

struct Trecho {
    int Inicio;
    int Fim; // one past the last sample
};

// Stretches of sound separated by at least `silencio` samples of zero.
inline QList<Trecho> Trechos(const QList<qint16>& amostras, int silencio)
{
    QList<Trecho> trechos;
    int zeros = silencio;
    for (int i = 0; i < amostras.size(); ++i) {
        if (amostras[i] == 0) {
            ++zeros;
            continue;
        }
        if (zeros >= silencio)
            trechos.append({ i, i + 1 });
        trechos.last().Fim = i + 1;
        zeros = 0;
    }
    return trechos;
}

// Frequency of a stretch from its upward zero crossings.
inline double Frequencia(const QList<qint16>& amostras, const Trecho& trecho, int taxa)
{
    int subidas = 0;
    for (int i = trecho.Inicio + 1; i < trecho.Fim; ++i)
        if (amostras[i - 1] < 0 && amostras[i] >= 0)
            ++subidas;
    return subidas * double(taxa) / (trecho.Fim - trecho.Inicio);
}

} // namespace AnaliseAudio
