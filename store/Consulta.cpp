#include "store/Consulta.h"

#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "store/MensagemBanco.h"

#include <QSqlError>
#include <QSqlRecord>

Consulta::Consulta(ConexaoBanco& conexao)
    : m_Conexao(conexao)
{ }

void Consulta::Abrir(const QString& sql, const QVariantList& valores)
{
    Fechar();
    if (!m_Conexao.Aberta())
        throw ErroAplicacao(QStringLiteral("A conexão com o banco de dados não está aberta"));
    Preparar(sql);
    for (int i = 0; i < valores.size(); ++i)
        m_Query.bindValue(i, valores.at(i));
    // The message is the driver's: bound values are never part of it.
    if (!m_Query.exec()) {
        m_SqlPreparado.clear();
        throw ErroAplicacao(MensagemDoBanco(m_Query.lastError()));
    }
    m_Aberta = true;
    m_TemLinha = m_Query.next();
    if (!m_TemLinha && m_Query.lastError().isValid()) {
        Fechar();
        m_SqlPreparado.clear();
        throw ErroAplicacao(MensagemDoBanco(m_Query.lastError()));
    }
}

void Consulta::Preparar(const QString& sql)
{
    if (sql == m_SqlPreparado)
        return;
    m_SqlPreparado.clear();
    m_Query = QSqlQuery(m_Conexao.Banco());
    // Forward-only: the station reads the first row once, and a scrollable cursor costs the server.
    m_Query.setForwardOnly(true);
    // Decimal columns then arrive as the driver's exact text, not as a binary double.
    m_Query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_Query.prepare(sql))
        throw ErroAplicacao(MensagemDoBanco(m_Query.lastError()));
    m_SqlPreparado = sql;
}

QVariant Consulta::Campo(const QString& nome) const
{
    if (!m_TemLinha)
        throw ErroAplicacao(QStringLiteral("A consulta não tem linha"));
    const QSqlRecord registro = m_Query.record();
    for (int i = 0; i < registro.count(); ++i) {
        if (registro.fieldName(i).compare(nome, Qt::CaseInsensitive) == 0)
            return m_Query.value(i);
    }
    throw ErroAplicacao(QStringLiteral("Campo \"%1\" não encontrado").arg(nome));
}

QVariant Consulta::Campo(int posicao) const
{
    if (!m_TemLinha)
        throw ErroAplicacao(QStringLiteral("A consulta não tem linha"));
    if (posicao < 0 || posicao >= m_Query.record().count())
        throw ErroAplicacao(QStringLiteral("Campo %1 não encontrado").arg(posicao));
    return m_Query.value(posicao);
}

// The statement stays prepared for the next Abrir with the same SQL.
void Consulta::Fechar()
{
    if (m_Query.isActive())
        m_Query.finish();
    m_Aberta = false;
    m_TemLinha = false;
}
