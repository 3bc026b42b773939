#pragma once

#include "voz/SaidaAudio.h"

#include <QByteArray>
#include <list>
// windows.h first: mmsystem.h uses its types.
#include <windows.h>

#include <mmsystem.h>

// The default wave device through winmm's waveOut. Each piece of samples is queued as a buffer of its own;
// the device plays them in order and marks each done, and done ones are given back on the next call, so
// no callback thread of winmm's ever touches this object.
class SaidaWaveOut : public SaidaAudio {
public:
    // Null when the machine has no wave device for 16-bit mono at TaxaAmostras.
    static std::unique_ptr<SaidaAudio> Criar();

    explicit SaidaWaveOut(HWAVEOUT dispositivo);
    ~SaidaWaveOut() override;
    SaidaWaveOut(const SaidaWaveOut&) = delete;
    SaidaWaveOut& operator=(const SaidaWaveOut&) = delete;

    void Tocar(const QByteArray& amostras) override;
    void Interromper() override;

private:
    struct Bloco {
        QByteArray Amostras;
        WAVEHDR Cabecalho {};
    };

    // Gives back the buffers the device has finished with.
    void Recolher();

    HWAVEOUT m_Dispositivo;
    // A list: the device holds each header's address until it is done.
    std::list<Bloco> m_Blocos;
};
