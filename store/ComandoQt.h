#pragma once

#include "store/ComandoBanco.h"

#include <QSqlQuery>

class QSqlDatabase;

// A statement through Qt's SQL driver, for the connections that are not ODBC (SQLite).
class ComandoQt : public ComandoBanco {
public:
    // Throws FalhaBanco.
    ComandoQt(const QSqlDatabase& banco, MarcaConexao marca, const QString& sql);

    std::optional<QSqlRecord> Executar(const QVariantList& valores) override;

private:
    [[noreturn]] void Falhar();

    QSqlQuery m_Query;
};
