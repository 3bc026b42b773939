#pragma once

#include "store/DialetoSql.h"
#include "store/ListaParametros.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class ComandoBanco;

// The store connection. Drivers by DriverID: MSSQL (ODBC, FreeTDS by default), SQLite (read-only), and
// those that a tool or test hands to the connection (AceitarDriver, over ODBC).
// Every Consulta over it must be destroyed before it: the destructor closes and removes the connection.
class ConexaoBanco {
public:
    // A driver beyond the station's own two, for a server of another kind that a tool or test runs.
    struct DriverAdicional {
        // The connection text for Qt's QODBC; throws ErroAplicacao, never with the password in it, for a
        // value that the driver could not be given intact.
        std::function<QString(const ListaParametros&)> TextoOdbc;
        DialetoSql Dialeto = DialetoSql::Padrao;
    };

    // pastaDefinicoes holds conexoes.ini, the stored connection definitions named by a bare server.
    explicit ConexaoBanco(const QString& pastaDefinicoes);
    ~ConexaoBanco();
    ConexaoBanco(const ConexaoBanco&) = delete;
    ConexaoBanco& operator=(const ConexaoBanco&) = delete;

    // Replaces an earlier one of the same DriverID (names match without regard to letter case). MSSQL and
    // SQLite cannot be replaced: they stay the station's. Throws ErroAplicacao.
    void AceitarDriver(const QString& driverId, const DriverAdicional& driver);

    ListaParametros& Params() { return m_Params; }
    const ListaParametros& Params() const { return m_Params; }
    // Replaces the parameter list by what the text gives (see ListaParametros).
    void DefinirTextoConexao(const QString& texto);
    // Opens once; throws ErroAplicacao with the driver's message as it comes (no driver echoes a
    // password, and the station puts neither the password nor the connection text into a message).
    void Abrir();
    bool Aberta() const;
    QSqlDatabase Banco() const;
    // The SQL the queries are written in, by the DriverID (its first line): MSSQL speaks SQL Server's, an
    // added driver its own, anything else plain SQL. Which ODBC driver carries the connection plays no part.
    DialetoSql Dialeto() const;
    // A statement on the open connection, through the engine of its kind. Throws FalhaBanco.
    std::unique_ptr<ComandoBanco> Preparar(const QString& sql) const;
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
    const DriverAdicional* Adicional(const QString& driverId) const;
    void AbrirOdbc(const DriverAdicional* adicional);
    void AbrirSqlite();

    QString m_PastaDefinicoes;
    ListaParametros m_Params;
    QString m_NomeConexao;
    QHash<QString, DriverAdicional> m_Adicionais; // by DriverID, case-folded
    QString m_DefinicaoAusente; // a bare server name with no section in conexoes.ini
    uint m_TempoConsulta = 0;
    bool m_Reconectar = false;
    bool m_Perdida = false;
    int m_Geracao = 0;
};
