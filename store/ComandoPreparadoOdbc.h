#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSqlDatabase;

// The driver's failure: its messages joined, and the SQLSTATEs that tell a lost connection apart.
struct FalhaOdbc {
    QString Mensagem;
    QStringList Estados;
    bool ConexaoMorta = false; // the driver holds the connection for dead, whatever the states say
};

// A statement with one text parameter, prepared on the ODBC connection under a QODBC database and with
// its parameter bound once. Qt binds the values again on every run, and FreeTDS prepares the statement
// again whenever a value is bound: each run then costs a round trip to unprepare and one to prepare.
// Bound once, the first run prepares and runs in one round trip and each later run executes in one.
class ComandoPreparadoOdbc {
public:
    // Throws FalhaOdbc.
    ComandoPreparadoOdbc(const QSqlDatabase& banco, const QString& sql, uint segundosLimite);
    ~ComandoPreparadoOdbc();
    ComandoPreparadoOdbc(const ComandoPreparadoOdbc&) = delete;
    ComandoPreparadoOdbc& operator=(const ComandoPreparadoOdbc&) = delete;

    // Runs with the value and reads the result to its end (a statement closed with rows unread is
    // cancelled, another round trip); the first row, with its values, or nothing. Throws FalhaOdbc.
    std::optional<QSqlRecord> Executar(const QString& valor);

private:
    void Preparar(const QString& sql, uint segundosLimite);
    std::optional<QSqlRecord> ExecutarUmaVez(const QString& valor);

    struct Dados; // the statement and the bound parameter's buffer and length
    std::unique_ptr<Dados> m_Dados;
};
