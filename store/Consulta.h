#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class ComandoBanco;
class ConexaoBanco;

// A forward-only query over the store connection (qryEst1, qryTmp).
class Consulta {
public:
    explicit Consulta(ConexaoBanco& conexao);
    ~Consulta();

    // Sends the SQL with its values bound to the "?" placeholders and moves to the first row. The
    // statement stays prepared while the same SQL comes again on the same connection: each later run
    // costs one round trip to the server. A connection marked lost is reopened first (see ConexaoBanco).
    // Throws ErroAplicacao with the driver's message, also when the server does not answer within the
    // connection's query time-out.
    void Abrir(const QString& sql, const QVariantList& valores = {});
    bool Aberta() const { return m_Aberta; }
    bool TemLinha() const { return m_Linha.has_value(); }
    // A column of the first row, by name (without regard to letter case) or by position.
    QVariant Campo(const QString& nome) const;
    QVariant Campo(int posicao) const;
    void Fechar();
    // Whether the connection speaks SQL Server's dialect, for the queries written in it.
    bool SqlServer() const;

private:
    void Preparar(const QString& sql);
    const QSqlRecord& Linha() const;

    ConexaoBanco& m_Conexao;
    std::unique_ptr<ComandoBanco> m_Comando;
    QString m_Sql; // of m_Comando
    bool m_Aberta = false;
    std::optional<QSqlRecord> m_Linha; // the first row, with its values
};
