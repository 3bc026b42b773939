#pragma once

// The SQL the station's queries are written in, by the kind of server the connection reaches
// (ConexaoBanco::Dialeto).
enum class DialetoSql {
    SqlServer, // SQL Server's casts, and its text read back as UTF-16 bytes
    Padrao, // plain SQL, as SQLite reads it
};
