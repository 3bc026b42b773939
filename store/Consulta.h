#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class ConexaoBanco;
class ComandoPreparadoOdbc;
struct FalhaOdbc;

// A forward-only query over the store connection (qryEst1, qryTmp).
class Consulta {
public:
    explicit Consulta(ConexaoBanco& conexao);
    ~Consulta();

    // Sends the SQL with its values bound to the "?" placeholders and moves to the first row.
    // A connection marked lost is reopened first (see ConexaoBanco). Throws ErroAplicacao with the driver's
    // message, also when the server does not answer within the connection's query time-out.
    void Abrir(const QString& sql, const QVariantList& valores = {});
    // Abrir for a statement with one text value that runs again and again: over ODBC it is prepared
    // once per connection, and each run costs one round trip to the server.
    void AbrirRepetida(const QString& sql, const QString& valor);
    bool Aberta() const { return m_Aberta; }
    bool TemLinha() const { return m_TemLinha; }
    // A column of the first row, by name (without regard to letter case) or by position.
    QVariant Campo(const QString& nome) const;
    QVariant Campo(int posicao) const;
    void Fechar();
    // Whether the connection's DriverID says SQL Server (DialetoDaConexao), for the queries written in
    // its dialect.
    bool SqlServer() const;

private:
    void Preparar(const QString& sql);
    [[noreturn]] void Falhar();
    void GuardarLinhaELerAteOFim();
    [[noreturn]] void FalharOdbc(const FalhaOdbc& falha);
    void PrepararRepetida(const QString& sql);

    ConexaoBanco& m_Conexao;
    QSqlQuery m_Query;
    QString m_SqlPreparado; // kept prepared while the same SQL comes again on the same connection
    int m_Geracao = 0;
    bool m_Aberta = false;
    bool m_TemLinha = false;
    QSqlRecord m_Linha; // the first row, with its values
    std::unique_ptr<ComandoPreparadoOdbc> m_Repetida;
    QString m_SqlRepetida;
    int m_GeracaoRepetida = 0;
};
