#pragma once

#include "store/ListaParametros.h"
#include "store/RegistroDrivers.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The store connection. Drivers by DriverID: MSSQL (ODBC, FreeTDS by default), SQLite (read-only), and
// those that tools and tests register (RegistroDrivers, over ODBC).
// Every Consulta over it must be destroyed before it: the destructor closes and removes the connection.
class ConexaoBanco {
public:
    // pastaDefinicoes holds conexoes.ini, the stored connection definitions named by a bare server.
    explicit ConexaoBanco(const QString& pastaDefinicoes);
    ~ConexaoBanco();
    ConexaoBanco(const ConexaoBanco&) = delete;
    ConexaoBanco& operator=(const ConexaoBanco&) = delete;

    ListaParametros& Params() { return m_Params; }
    // Replaces the parameter list by what the text gives (see ListaParametros).
    void DefinirTextoConexao(const QString& texto);
    // Opens once; throws ErroAplicacao with the driver's message as it comes (no driver echoes a
    // password, and the station puts neither the password nor the connection text into a message).
    void Abrir();
    bool Aberta() const;
    QSqlDatabase Banco() const;
    // Seconds a query may wait for the server (QueryTimeout, 15 by default; 0: no limit). ODBC only.
    uint TempoConsulta() const { return m_TempoConsulta; }

    // Off by default: a lost connection stays lost for the rest of the run.
    void DefinirReconectar(bool reconectar) { m_Reconectar = reconectar; }
    // A query failed because the connection was lost; with Reconectar on, the next query reopens it.
    void MarcarPerdida();
    bool Perdida() const { return m_Perdida; }
    // Before a query: a connection marked lost is opened again, one attempt bounded by the login
    // time-out. Throws ErroAplicacao with the driver's message when that fails; it then stays lost.
    void ReabrirSePerdida();
    // Counts the reopenings: a statement prepared before one is gone with the old connection.
    int Geracao() const { return m_Geracao; }

private:
    QString ArquivoDefinicoes() const;
    QSqlDatabase NovoBanco(const QString& tipoDriver);
    void AbrirOdbc(const std::optional<RegistroDrivers::Driver>& registrado);
    void AbrirSqlite();

    QString m_PastaDefinicoes;
    ListaParametros m_Params;
    QString m_NomeConexao;
    QString m_DefinicaoAusente; // a bare server name with no section in conexoes.ini
    uint m_TempoConsulta = 0;
    bool m_Reconectar = false;
    bool m_Perdida = false;
    int m_Geracao = 0;
};
