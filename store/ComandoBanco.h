#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

// Why a statement failed: the driver's message, and whether the connection itself went with it.
struct FalhaBanco {
    QString Mensagem;
    bool ConexaoPerdida = false;
};

// Held by a statement, handed out by the connection at each opening: it expires when that opening ends
// (a close, or a reopening after a lost connection), which takes the statement's driver handles with it.
using MarcaConexao = std::weak_ptr<const void>;

// A statement prepared once on the store connection and run again and again with new values. Each
// kind of connection has its engine (ConexaoBanco::Preparar): raw ODBC for the ODBC drivers, Qt's own
// for SQLite.
class ComandoBanco {
public:
    explicit ComandoBanco(MarcaConexao marca)
        : m_Marca(std::move(marca))
    { }
    virtual ~ComandoBanco() = default;
    ComandoBanco(const ComandoBanco&) = delete;
    ComandoBanco& operator=(const ComandoBanco&) = delete;

    // Whether the connection is still the one this statement was prepared on.
    bool Vigente() const { return !m_Marca.expired(); }

    // Runs with the values bound to the "?" placeholders in order, and reads the result to its end;
    // the first row, with its values, or nothing. Throws FalhaBanco; the message never holds a value.
    virtual std::optional<QSqlRecord> Executar(const QVariantList& valores) = 0;

private:
    MarcaConexao m_Marca;
};
