/*
 * Fixes the default SQL Server driver as FreeTDS, whatever is installed.
 */
#include "store/DriverOdbc.h"

QString DriverSqlServerPadrao()
{
    return DriverFreeTds;
}
