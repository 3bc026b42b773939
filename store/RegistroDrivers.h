#pragma once

#include "store/DialetoSql.h"

#include <QString>

#include <functional>
#include <optional>

class ListaParametros;

// DriverIDs beyond the station's own two (MSSQL, SQLite), each reached over ODBC: the tools and tests
// register one for a server of another kind that they run; the station registers none.
class RegistroDrivers {
public:
    struct Driver {
        // The connection text for Qt's QODBC; throws ErroAplicacao, never with the password in it, for a
        // value that the driver could not be given intact.
        std::function<QString(const ListaParametros&)> TextoOdbc;
        DialetoSql Dialeto = DialetoSql::Padrao;
    };

    // Replaces an earlier registration of the same DriverID (names match without regard to letter case).
    // MSSQL and SQLite cannot be registered: they stay the station's.
    static void Registrar(const QString& driverId, const Driver& driver);
    static std::optional<Driver> Procurar(const QString& driverId);
};
