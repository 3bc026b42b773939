#pragma once

// One client connection's conversation: pre-login, login, batches, RPCs and cancels, each recorded
// before it is answered. Internal to the stand-in.

#include "tests/support/tds/CanalTds.h"
#include "tests/support/tds/ConsultaTds.h"

#include <QMap>

namespace tds {

class Escrita;

class SessaoTds {
public:
    SessaoTds(CanalTds& canal, EstadoServidor& estado, int numero);
    // Serves the connection until it ends.
    void Atender();

private:
    struct Preparada {
        QString Sql;
        QString Declaracoes;
    };

    // Each returns false when the connection must end.
    bool Tratar(const MensagemTds& mensagem);
    bool PreLogin(const QByteArray& corpo);
    bool Login7(const QByteArray& corpo);
    bool LoginAntigo(const QByteArray& corpo);
    bool Lote(const QByteArray& corpo);
    bool Rpc(const QByteArray& corpo);
    bool Atencao();

    bool Calado(quint8 tipo);
    void Registrar(const PedidoTds& pedido);
    void Responder(const QByteArray& corpo);
    // The seconds a stall holds the answer to this statement; 0 when none applies.
    int SegundosRetidos(const QString& sql);
    // Holds the answer that many seconds; false when the client left.
    bool Segurar(int segundos, bool& cancelado);
    std::optional<ErroSql> ConferirLogin(const LoginTds& login);
    void EscreverResultado(Escrita& saida, const ResultadoSql& resultado, bool dentroDeRpc);
    void ExecutarRpc(Escrita& saida, PedidoTds& pedido);
    ResultadoSql Rodar(const QString& sql, const QString& declaracoes, const QList<ParametroTds>& valores);

    CanalTds& m_Canal;
    EstadoServidor& m_Estado;
    int m_Numero;
    int m_TamanhoPacote = 4096;
    bool m_Tds72 = true; // the 7.2 forms of the requests and tokens
    bool m_PediuMars = false;
    QMap<int, Preparada> m_Preparadas;
    int m_ProximaPreparada = 1;
};

} // namespace tds
