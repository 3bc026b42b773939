#include "metricas/GravadorMetricas.h"

#include "metricas/TextoMetricas.h"

// The heartbeat starts at the start: the first file, written before the event loop runs, is not stale.
GravadorMetricas::GravadorMetricas(ArquivoMetricas& arquivo, const QString& versao, qint64 inicio)
    : m_Arquivo(arquivo)
{
    m_Saude.Versao = versao;
    m_Saude.Inicio = inicio;
    m_Saude.Pulso = inicio;
}

void GravadorMetricas::Leitura(ResultadoLeitura resultado, qint64 agora)
{
    m_Saude.RegistrarLeitura(resultado, agora);
    m_Pendente = true;
    GravarSePassou(agora, IntervaloMinimo);
}

void GravadorMetricas::RespostaBanco(bool respondeu, qint64 agora)
{
    m_Saude.RegistrarBanco(respondeu, agora);
    m_Pendente = true;
    GravarSePassou(agora, IntervaloMinimo);
}

void GravadorMetricas::Pulso(qint64 agora)
{
    m_Saude.Pulso = agora;
    GravarSePassou(agora, m_Pendente ? IntervaloMinimo : IntervaloPulso);
}

// A clock set back (NTP, a technician) counts as time passed: waiting for it to catch up would leave the
// file stale for as long as the clock went back.
void GravadorMetricas::GravarSePassou(qint64 agora, qint64 intervalo)
{
    if (m_UltimaEscrita) {
        const qint64 passado = agora - *m_UltimaEscrita;
        if (passado >= 0 && passado < intervalo)
            return;
    }
    // A failed write waits its turn like a good one: a folder that cannot be written is not retried
    // at every scan.
    m_UltimaEscrita = agora;
    m_Pendente = false;
    m_Arquivo.Gravar(TextoMetricas(m_Saude));
}
