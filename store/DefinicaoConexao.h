#pragma once

#include "store/DialetoSql.h"
#include "store/ListaParametros.h"

#include <QHash>
#include <QLatin1StringView>
#include <QString>

#include <functional>

// A driver beyond the station's own two, for a server of another kind that a tool or test runs.
struct DriverAdicional {
    // The ODBC connection string for Qt's QODBC; throws ErroAplicacao, never with the password in it, for
    // a value that the driver could not be given intact.
    std::function<QString(const ListaParametros&)> StringOdbc;
    DialetoSql Dialeto = DialetoSql::Padrao;
};

inline constexpr QLatin1StringView DriverQtOdbc("QODBC");

// A connection as its definition resolves it, before it opens: what Qt's driver is given, and the time-out
// of each of the driver's waits on a statement.
struct ConexaoResolvida {
    QString DriverQt; // DriverQtOdbc, or QSQLITE
    QString Banco; // Qt's database name: the ODBC connection string, or the SQLite file
    QString Opcoes; // Qt's connect options
    uint SegundosPorEspera = 0; // ODBC only; 0: no limit
    DialetoSql Dialeto = DialetoSql::Padrao;
};

// What the store connection is: its parameter list and the drivers that a tool or test added to it.
// Drivers by DriverID (its first line): MSSQL (ODBC, FreeTDS by default), SQLite (read-only), and the
// added ones (over ODBC). The one place that decides from it the kind of connection, its dialect, its ODBC
// driver, its connection string and its time-outs.
class DefinicaoConexao {
public:
    // pastaDefinicoes holds conexoes.ini, the stored connection definitions named by a bare server.
    explicit DefinicaoConexao(const QString& pastaDefinicoes);

    ListaParametros& Params() { return m_Params; }
    const ListaParametros& Params() const { return m_Params; }
    // Replaces the parameter list by what the text gives: its ";"-separated pieces when it holds "=",
    // else the stored definition of that name (none found: the open fails, naming it), else nothing.
    void DefinirTextoConexao(const QString& texto);

    // Replaces an earlier one of the same DriverID (names match without regard to letter case). MSSQL and
    // SQLite cannot be replaced: they stay the station's. Throws ErroAplicacao.
    void AceitarDriver(const QString& driverId, const DriverAdicional& driver);

    // The SQL the queries are written in: MSSQL speaks SQL Server's, an added driver its own, anything
    // else plain SQL. Which ODBC driver carries the connection plays no part. Resolver gives the same.
    DialetoSql Dialeto() const;

    // Throws ErroAplicacao, never with the password in it: a missing stored definition, an unknown
    // DriverID, a missing SQLite file, or a value that the driver could not be given intact.
    ConexaoResolvida Resolver() const;

private:
    struct Tipo;
    Tipo TipoDoDriverId() const;
    static DialetoSql DialetoDo(const Tipo& tipo);
    QString ArquivoDefinicoes() const;
    ConexaoResolvida ResolverSqlServer() const;
    ConexaoResolvida ResolverAdicional(const DriverAdicional& adicional) const;
    ConexaoResolvida ResolverSqlite() const;

    QString m_PastaDefinicoes;
    ListaParametros m_Params;
    QString m_DefinicaoAusente; // a bare server name with no section in conexoes.ini
    QHash<QString, DriverAdicional> m_Adicionais; // by DriverID, case-folded
};
