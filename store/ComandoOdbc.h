#pragma once

#include "store/ComandoBanco.h"
#include "store/Odbc.h"

#include <vector>

// What a statement needs of the open ODBC connection, handed over by the connection at each opening.
struct SessaoOdbc {
    SQLHDBC Conexao = nullptr;
    // Seconds that each of the driver's waits on a statement may take; 0: no limit.
    SQLULEN SegundosPorEspera = 0;
    // Decimals read as the driver's text (DriverSemEscalaNumerica).
    bool NumeroPorTexto = false;
    MarcaConexao Marca;
};

// A statement prepared on the ODBC connection under QODBC, its values bound once as text. Qt binds the
// values again on every run, and FreeTDS prepares the statement again whenever a value is bound: each run
// then costs a round trip to unprepare and one to prepare. Bound once, the first run prepares and runs in
// one round trip and each later run executes in one.
class ComandoOdbc : public ComandoBanco {
public:
    // Throws FalhaBanco.
    ComandoOdbc(const SessaoOdbc& sessao, const QString& sql);
    ~ComandoOdbc() override;

    // Throws FalhaBanco also when the values are not as many as the first run's.
    std::optional<QSqlRecord> Executar(const QVariantList& valores) override;

private:
    struct Valor;
    void Preparar(const QString& sql, SQLULEN segundosPorEspera);
    void Vincular(qsizetype quantidade);
    void Conferir(SQLRETURN retorno) const { ConferirComando(retorno, m_Comando, m_Conexao); }

    SQLHDBC m_Conexao;
    bool m_NumeroPorTexto;
    SQLHSTMT m_Comando = nullptr;
    std::vector<Valor> m_Valores; // bound at the first run, and never again
    bool m_Vinculados = false;
};
