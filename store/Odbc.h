#pragma once

// The ODBC calls under Qt's QODBC connection, for what Qt itself does not reach. For the store's own
// sources only: it brings in the ODBC headers (and, on Windows, windows.h, which they need first).

#include "store/ComandoBanco.h"

#include <QString>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

class QSqlDatabase;

// The wide calls throughout: the narrow ones hand text over in whatever charset the locale names (under
// the C locale accents come out as stray bytes), Wine's ODBC layer lacks some of them, and mingw declares
// some with other sizes.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16");

// The connection's ODBC handle; null when it is no QODBC connection or not open.
SQLHDBC ConexaoOdbc(const QSqlDatabase& banco);

// FreeTDS hands SQLGetData's numeric structure over at scale 0 whatever the descriptor asks, cutting the
// fraction off; its text for a number, its own conversion, has a point whatever the locale.
bool DriverSemEscalaNumerica(SQLHDBC conexao);

// Wide text from the driver, and to it (valid while `texto` lives).
QString TextoDoOdbc(const SQLWCHAR* texto);
const SQLWCHAR* TextoParaOdbc(const QString& texto);

// The handle's diagnostics as a failure: the messages joined (as Qt joins them), and the connection
// lost when a SQLSTATE is of class 08 or the driver already holds the connection for dead.
FalhaBanco FalhaOdbc(SQLSMALLINT tipo, SQLHANDLE handle, SQLHDBC conexao);

// Throws FalhaOdbc of the statement when a call on it failed (no data is no failure).
void ConferirComando(SQLRETURN retorno, SQLHSTMT comando, SQLHDBC conexao);
