#pragma once

class ListaParametros;

// The SQL the station's queries are written in, by the kind of server the connection reaches.
enum class DialetoSql {
    SqlServer, // SQL Server's casts, and its text read back as UTF-16 bytes
    Padrao, // plain SQL, as SQLite reads it
};

// By the connection's DriverID (its first line): MSSQL speaks SQL Server's dialect, SQLite plain SQL; a
// DriverID registered by a tool or test (RegistroDrivers) gives its own. Any other, or none, plain SQL:
// such a connection never opens. Which ODBC driver carries the connection plays no part.
DialetoSql DialetoDaConexao(const ListaParametros& parametros);
