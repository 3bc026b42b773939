#pragma once

#include "store/DefinicaoConexao.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class ComandoBanco;

// The store connection: opened once from its definition, resolved at the open, and the owner of what its
// statements are handed (ComandoBanco: through Preparar).
// Every Consulta over it must be destroyed before it: the destructor closes and removes the connection.
class ConexaoBanco {
public:
    // pastaDefinicoes: see DefinicaoConexao.
    explicit ConexaoBanco(const QString& pastaDefinicoes);
    ~ConexaoBanco();
    ConexaoBanco(const ConexaoBanco&) = delete;
    ConexaoBanco& operator=(const ConexaoBanco&) = delete;

    // The definition, as DefinicaoConexao holds it.
    void AceitarDriver(const QString& driverId, const DriverAdicional& driver)
    {
        m_Definicao.AceitarDriver(driverId, driver);
    }
    ListaParametros& Params() { return m_Definicao.Params(); }
    const ListaParametros& Params() const { return m_Definicao.Params(); }
    void DefinirTextoConexao(const QString& texto) { m_Definicao.DefinirTextoConexao(texto); }
    // The open connection's dialect, as its open resolved it; before that, the definition's.
    DialetoSql Dialeto() const { return m_Abertura ? m_Resolvida.Dialeto : m_Definicao.Dialeto(); }

    // Resolves the definition and opens once; throws ErroAplicacao as DefinicaoConexao::Resolver does, or
    // with the driver's message as it comes (no driver echoes a password, and the station puts neither the
    // password nor the connection string into a message).
    void Abrir();
    bool Aberta() const;
    QSqlDatabase Banco() const;
    // A statement on the open connection, through the engine of its kind. Throws FalhaBanco.
    std::unique_ptr<ComandoBanco> Preparar(const QString& sql) const;
    // Seconds each of the driver's waits on a query may take (from QueryTimeout, 15 by default; 0: no
    // limit), as the last open resolved it. ODBC only.
    uint TempoConsulta() const { return m_Resolvida.SegundosPorEspera; }

    // Off by default: a lost connection stays lost for the rest of the run.
    void DefinirReconectar(bool reconectar) { m_Reconectar = reconectar; }
    // A query failed because the connection was lost; with Reconectar on, the next query reopens it.
    void MarcarPerdida();
    bool Perdida() const { return m_Perdida; }
    // Before a query: a connection marked lost is opened again, one attempt bounded by the login
    // time-out. Throws ErroAplicacao with the driver's message when that fails; it then stays lost.
    void ReabrirSePerdida();

private:
    QSqlDatabase NovoBanco();
    void Conectar(QSqlDatabase& banco);

    DefinicaoConexao m_Definicao;
    QString m_NomeConexao;
    ConexaoResolvida m_Resolvida;
    std::shared_ptr<const int> m_Abertura; // the statements' mark of this opening; none while closed
    bool m_NumeroPorTexto = false; // of this opening's driver
    bool m_Reconectar = false;
    bool m_Perdida = false;
};
