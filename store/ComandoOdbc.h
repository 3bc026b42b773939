#pragma once

#include "store/ComandoBanco.h"

#include <memory>

class ConexaoBanco;

// A statement prepared on the ODBC connection under QODBC, its values bound once as text. Qt binds the
// values again on every run, and FreeTDS prepares the statement again whenever a value is bound: each run
// then costs a round trip to unprepare and one to prepare. Bound once, the first run prepares and runs in
// one round trip and each later run executes in one.
class ComandoOdbc : public ComandoBanco {
public:
    // Prepared with the connection's query time-out. Throws FalhaBanco.
    ComandoOdbc(const ConexaoBanco& conexao, const QString& sql);
    ~ComandoOdbc() override;
    ComandoOdbc(const ComandoOdbc&) = delete;
    ComandoOdbc& operator=(const ComandoOdbc&) = delete;

    // Throws FalhaBanco also when the values are not as many as the first run's.
    std::optional<QSqlRecord> Executar(const QVariantList& valores) override;

private:
    void Preparar(const QString& sql);
    void Vincular(qsizetype quantidade);

    struct Dados; // the statement, and the bound values' buffers
    const ConexaoBanco& m_Conexao;
    const int m_Geracao;
    std::unique_ptr<Dados> m_Dados;
};
