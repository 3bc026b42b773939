#pragma once

#include <QString>

class ListaParametros;

// The parts of an ODBC connection that its parameters give: the connection string for SQL Server, the
// time-outs and Qt's connect options. DefinicaoConexao puts them together.

// The ODBC driver a SQL Server connection uses: the one ODBCDriver names, else `padrao`, else the
// platform's default (DriverSqlServerPadrao). Resolved once per connection, for its text and its
// time-outs alike.
QString DriverSqlServer(const ListaParametros& parametros, const QString& padrao = QString());

// The ODBC connection string for SQL Server from the connection's parameters, in the keywords of
// `driver` (as DriverSqlServer resolves it); for FreeTDS always with a protocol version, 7.4 unless
// TDS_Version names another of the 7 family, and its client charset. Ends with ";" (through Qt 6.4 the
// last value would otherwise reach the driver with a NUL after it). Throws ErroAplicacao, never with the
// password in it, for a value that the driver could not be given intact.
QString StringOdbcSqlServer(const ListaParametros& parametros, const QString& driver);

// A time-out in whole seconds from the parameter of that name (LoginTimeout, QueryTimeout): 15 when the
// parameter is absent, 0 for no limit. Throws ErroAplicacao for anything but plain digits.
uint SegundosOdbc(const ListaParametros& parametros, const QString& nome);

// The time-out to give each of the driver's waits on a statement, so that a statement ends within
// QueryTimeout even when the server answers nothing, its cancel included. FreeTDS, at its time-out,
// sends a cancel and waits as long again for the server to acknowledge it: it gets half of it.
// `driver` as DriverSqlServer resolves it.
uint SegundosPorEsperaOdbc(const ListaParametros& parametros, const QString& driver);

// Qt's connect options for QODBC: ODBC 3 behaviour and the login time-out (LoginTimeout).
QString OpcoesOdbc(const ListaParametros& parametros);

// For the connection string of a driver that a tool or test registers: a value in braces by the ODBC
// rule ("}" doubled), and the refusal of a parameter's value in the station's words, naming the password
// only as such.
QString EntreChavesOdbc(const QString& valor);
[[noreturn]] void RecusarParametroOdbc(const QString& parametro, const QString& motivo);
