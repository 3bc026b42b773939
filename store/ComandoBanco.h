#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <optional>

// Why a statement failed: the driver's message, and whether the connection itself went with it.
struct FalhaBanco {
    QString Mensagem;
    bool ConexaoPerdida = false;
};

// A statement prepared once on the store connection and run again and again with new values. Each
// kind of connection has its engine (ConexaoBanco::Preparar): raw ODBC for the ODBC drivers, Qt's own
// for SQLite.
class ComandoBanco {
public:
    virtual ~ComandoBanco() = default;

    // Runs with the values bound to the "?" placeholders in order, and reads the result to its end;
    // the first row, with its values, or nothing. Throws FalhaBanco; the message never holds a value.
    virtual std::optional<QSqlRecord> Executar(const QVariantList& valores) = 0;
};
