#pragma once

#include "store/DefinicaoConexao.h"

#include <QString>

// The tests' PostgreSQL as a store: DriverID=PG, reached over ODBC through the driver that ODBCDriver
// names ("PostgreSQL Unicode" when none), and read in plain SQL.

// The driver to hand to a store connection as DriverID PG.
DriverAdicional DriverPostgres();

// The ODBC connection string of Server ("host,port"), Database, User_name and Password; the rest of the
// definition (the station's MARS among it) means nothing to this driver. It reads braces only around PWD
// and ends every other value at the first ";". Throws ErroAplicacao, never with the password in it, for a
// value it could not be given intact.
QString StringOdbcPostgres(const ListaParametros& parametros);
