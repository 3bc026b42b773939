#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// FreeTDS's name in the driver manager's list.
inline constexpr QLatin1StringView DriverFreeTds("FreeTDS");

// Microsoft's ODBC driver for SQL Server to use when a definition names none: the newest of "ODBC Driver
// 18 for SQL Server", "ODBC Driver 17 for SQL Server" and "SQL Server" among the installed drivers'
// names (compared without case, returned as installed); "SQL Server", which Windows itself carries,
// when none of them is listed.
QString EscolherDriverSqlServer(const QStringList& instalados);

// The names of the ODBC drivers the driver manager lists (SQLDrivers); empty when it cannot be asked.
QStringList DriversOdbcInstalados();

// The driver for SQL Server when a definition names none, each platform's own (DriverOdbc_linux.cpp,
// DriverOdbc_windows.cpp): on Windows Microsoft's, as chosen above from the installed ones; elsewhere
// FreeTDS.
QString DriverSqlServerPadrao();
