/*
 * Picks the default SQL Server driver from the installed ones, asked for on each call.
 */
#include "store/DriverOdbc.h"

QString DriverSqlServerPadrao()
{
    return EscolherDriverSqlServer(DriversOdbcInstalados());
}
