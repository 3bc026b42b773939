#pragma once

#include <QStringList>

class QSqlQuery;

// The ODBC statement under a prepared QODBC query, for what Qt itself does not reach.

// Sets the statement's query time-out in whole seconds (0: none). False when the query has no ODBC
// statement (another driver, or not prepared) or the driver refuses the value.
bool DefinirTempoLimiteOdbc(const QSqlQuery& consulta, uint segundos);

// The SQLSTATEs ("08S01", "HYT00", ...) of the statement's diagnostics, right after a failure.
QStringList EstadosOdbc(const QSqlQuery& consulta);

// Whether the states tell of a lost connection (SQLSTATE class 08) rather than of a failed query.
bool ConexaoPerdida(const QStringList& estados);
