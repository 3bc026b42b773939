#pragma once

#include "voz/SaidaAudio.h"

#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// What the station's outputs were handed, from whatever thread handed it.
class GravacaoAudio {
public:
    using Relogio = std::chrono::steady_clock;

    // Makes outputs that record here.
    FabricaSaida Fabrica();
    // Makes no output, as on a machine without a sound device; each attempt is counted.
    FabricaSaida FabricaSemDispositivo();

    QByteArray Amostras() const;
    // "Tocar <bytes>" and "Interromper", in order.
    QStringList Eventos() const;
    int SaidasCriadas() const;
    std::optional<Relogio::time_point> PrimeiraAmostra() const;
    // Waits until at least this many events were recorded; false on time-out.
    bool EsperarEventos(int quantos, int milissegundos = 5000) const;

    // While closed, Tocar waits there, holding up the thread that plays.
    void FecharPortao();
    void AbrirPortao();
    // Waits until a Tocar is held at the closed gate.
    bool EsperarNoPortao(int milissegundos = 5000) const;

    void Gravar(const QByteArray& amostras);
    void GravarInterrupcao();

private:
    mutable std::mutex m_Trava;
    mutable std::condition_variable m_Mudou;
    QByteArray m_Amostras;
    QStringList m_Eventos;
    int m_SaidasCriadas = 0;
    std::optional<Relogio::time_point> m_PrimeiraAmostra;
    bool m_PortaoFechado = false;
    bool m_AlguemNoPortao = false;
};
