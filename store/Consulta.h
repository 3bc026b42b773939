#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Conexao;

// A forward-only query over the store connection (qryEst1, qryTmp).
class Consulta {
public:
    explicit Consulta(Conexao& conexao);

    // Sends the SQL with its values bound to the "?" placeholders and moves to the first row.
    // A connection marked lost is reopened first (see Conexao). Throws ErroAplicacao with the driver's
    // message, also when the server does not answer within the connection's query time-out.
    void Abrir(const QString& sql, const QVariantList& valores = {});
    bool Aberta() const { return m_Aberta; }
    bool TemLinha() const { return m_TemLinha; }
    // A column of the first row, by name (without regard to letter case) or by position.
    QVariant Campo(const QString& nome) const;
    QVariant Campo(int posicao) const;
    void Fechar();
    const QString& Sql() const { return m_Sql; }
    // Whether the connection's server is a SQL Server, for the queries written in its dialect.
    bool SqlServer() const;
    void LimparSql() { m_Sql.clear(); }

private:
    void Preparar(const QString& sql);
    [[noreturn]] void Falhar();

    Conexao& m_Conexao;
    QSqlQuery m_Query;
    QString m_Sql;
    QString m_SqlPreparado; // kept prepared while the same SQL comes again on the same connection
    int m_Geracao = 0;
    bool m_Aberta = false;
    bool m_TemLinha = false;
};
