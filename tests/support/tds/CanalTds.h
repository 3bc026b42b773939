#pragma once

// One client connection's bytes: whole messages in, answers out in packets. Internal to the stand-in.

#include "tests/support/tds/EstadoTds.h"

#include <chrono>
#include <optional>

namespace tds {

struct MensagemTds {
    quint8 Tipo = 0;
    QByteArray Corpo;
};

constexpr quint8 TipoLote = 0x01;
constexpr quint8 TipoLoginAntigo = 0x02;
constexpr quint8 TipoRpc = 0x03;
constexpr quint8 TipoResposta = 0x04;
constexpr quint8 TipoAtencao = 0x06;
constexpr quint8 TipoLogin7 = 0x10;
constexpr quint8 TipoPreLogin = 0x12;

class CanalTds {
public:
    CanalTds(int soquete, EstadoServidor& estado, int numero);

    // The next whole message; nothing once the client hangs up, the connection is dropped or the server
    // stops.
    std::optional<MensagemTds> Ler();

    enum class Fim { Expirou, Cancelado, Fechado };
    // Waits this long for the answer that is being held; a cancel from the client ends the wait.
    Fim Esperar(int milissegundos);

    // Sends a reply in packets of this size, after the delay the server is set to.
    void Enviar(const QByteArray& corpo, int tamanhoPacote);

private:
    enum class Recebido { Dados, Nada, Fim };
    Recebido Receber(int milissegundos);
    std::optional<MensagemTds> Extrair();
    bool Parado();
    // Whether the server answers again within this time (at once when it is not frozen).
    bool EsperarDescongelar(int milissegundos);
    void EsperarAte(std::chrono::steady_clock::time_point prazo);

    int m_Soquete;
    EstadoServidor& m_Estado;
    int m_Numero;
    QByteArray m_Buffer;
    std::optional<MensagemTds> m_Guardada; // a request that came while an answer was held
    quint8 m_Pacote = 1;
};

} // namespace tds
