#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

// Where the station's sound goes: 16-bit signed mono samples at TaxaAmostras, native byte order.
class SaidaAudio {
public:
    static constexpr int TaxaAmostras = 22050;

    virtual ~SaidaAudio() = default;
    // Plays these samples after those already queued.
    virtual void Tocar(const QByteArray& amostras) = 0;
    // Drops what is queued and what is playing.
    virtual void Interromper() = 0;
};

// Makes the output on first use; null when there is no device to play on.
using FabricaSaida = std::function<std::unique_ptr<SaidaAudio>()>;

// The platform's default device, one file for each: Qt Multimedia on Linux, waveOut on Windows; null
// without one.
std::unique_ptr<SaidaAudio> CriarSaidaPadrao();
