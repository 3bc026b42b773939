#pragma once

#include "voz/Locutor.h"
#include "voz/SaidaAudio.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

class TrabalhoVoz;

// The station's voice: espeak-ng synthesis and the output device both live on one worker thread, so
// the window only posts what to say. Each Calar starts a new turn; work of an older turn is dropped,
// and a synthesis under way stops at its next piece.
class LocutorPadrao : public Locutor {
public:
    // With voz false the speech library is never loaded; the output is made on the first sound.
    explicit LocutorPadrao(bool voz, FabricaSaida fabrica = {});
    ~LocutorPadrao() override;

    void Falar(const QString& texto) override;
    void Bipar(Tom tom) override;
    void Calar() override;

private:
    template <typename Tarefa> void Postar(Tarefa tarefa);

    std::atomic<quint64> m_Vez { 0 };
    QThread m_Linha;
    QObject m_Contexto;
    std::unique_ptr<TrabalhoVoz> m_Trabalho;
};
