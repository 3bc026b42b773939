#pragma once

#include "metricas/ArquivoMetricas.h"
#include "metricas/SaudeEstacao.h"

#include <optional>

// Keeps the station's health and writes it when it is due: soon after each lookup or database answer,
// and every few seconds for the heartbeat alone; never two writes within a second, whatever a burst of
// scans asks. Times come from the caller (milliseconds since the epoch), so the rules are tested
// without waiting.
class GravadorMetricas {
public:
    static constexpr qint64 IntervaloMinimo = 1000;
    static constexpr qint64 IntervaloPulso = 5000;

    // Nothing is written until the first event or tick.
    GravadorMetricas(ArquivoMetricas& arquivo, const QString& versao, qint64 inicio);

    void Leitura(ResultadoLeitura resultado, qint64 agora);
    void RespostaBanco(bool respondeu, qint64 agora);
    // A tick of the event loop: the heartbeat, and the write that a recent event left waiting.
    void Pulso(qint64 agora);

    const SaudeEstacao& Saude() const { return m_Saude; }

private:
    void GravarSePassou(qint64 agora, qint64 intervalo);

    ArquivoMetricas& m_Arquivo;
    SaudeEstacao m_Saude;
    std::optional<qint64> m_UltimaEscrita;
    bool m_Pendente = false;
};
