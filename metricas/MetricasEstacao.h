#pragma once

#include "metricas/SaudeEstacao.h"

#include <QTimer>
#include <memory>

class ArquivoMetricas;
class GravadorMetricas;

// The station's health file on the wall clock, with its heartbeat ticked by a timer of the event loop:
// a station whose loop hangs stops ticking, and its file shows a stale heartbeat. Off until Ligar names
// a folder; off, every call does nothing and nothing is written.
class MetricasEstacao {
public:
    MetricasEstacao();
    ~MetricasEstacao();

    // At the first activation, with the configured folder; an empty one leaves it off.
    void Ligar(const QString& pasta);
    void Leitura(ResultadoLeitura resultado);
    void RespostaBanco(bool respondeu);

private:
    static qint64 Agora();

    qint64 m_Inicio;
    QTimer m_Tique;
    std::unique_ptr<ArquivoMetricas> m_Arquivo;
    std::unique_ptr<GravadorMetricas> m_Gravador;
};
