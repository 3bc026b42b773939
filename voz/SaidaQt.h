#pragma once

#include "voz/SaidaAudio.h"

#include <QAudioSink>
#include <QTimer>

// The default audio device, through Qt Multimedia. Samples that do not fit in the device's buffer wait
// here and are fed as it drains.
class SaidaQt : public SaidaAudio {
public:
    // Null when the machine has no audio output.
    static std::unique_ptr<SaidaAudio> Criar();

    explicit SaidaQt(const QAudioDevice& dispositivo);
    void Tocar(const QByteArray& amostras) override;
    void Interromper() override;

private:
    void Alimentar();

    QAudioSink m_Saida;
    QIODevice* m_Entrada = nullptr;
    QByteArray m_Pendentes;
    QTimer m_Alimentador;
};
