#include "store/Consulta.h"

#include "comum/Erro.h"
#include "store/ComandoOdbc.h"
#include "store/ComandoPreparadoOdbc.h"
#include "store/ConexaoBanco.h"
#include "store/DialetoSql.h"
#include "store/MensagemBanco.h"

#include <QSqlError>
#include <QSqlRecord>

Consulta::Consulta(ConexaoBanco& conexao)
    : m_Conexao(conexao)
{ }

Consulta::~Consulta() = default;

void Consulta::AbrirRepetida(const QString& sql, const QString& valor)
{
    if (m_Conexao.Banco().driverName() != QLatin1String("QODBC")) {
        Abrir(sql, { valor });
        return;
    }
    Fechar();
    // The statement goes before the connection that it belongs to is replaced.
    if (m_Conexao.Perdida())
        m_Repetida.reset();
    m_Conexao.ReabrirSePerdida();
    if (!m_Conexao.Aberta())
        throw ErroAplicacao(QStringLiteral("A conexão com o banco de dados não está aberta"));
    PrepararRepetida(sql);
    std::optional<QSqlRecord> linha;
    try {
        linha = m_Repetida->Executar(valor);
    } catch (const FalhaOdbc& falha) {
        m_Repetida.reset();
        FalharOdbc(falha);
    }
    m_Aberta = true;
    m_TemLinha = linha.has_value();
    if (linha)
        m_Linha = *linha;
}

void Consulta::PrepararRepetida(const QString& sql)
{
    if (m_Repetida && sql == m_SqlRepetida && m_GeracaoRepetida == m_Conexao.Geracao())
        return;
    m_Repetida.reset();
    try {
        m_Repetida
            = std::make_unique<ComandoPreparadoOdbc>(m_Conexao.Banco(), sql, m_Conexao.TempoConsulta());
    } catch (const FalhaOdbc& falha) {
        FalharOdbc(falha);
    }
    m_SqlRepetida = sql;
    m_GeracaoRepetida = m_Conexao.Geracao();
}

void Consulta::FalharOdbc(const FalhaOdbc& falha)
{
    if (falha.ConexaoMorta || ConexaoPerdida(falha.Estados))
        m_Conexao.MarcarPerdida();
    Fechar();
    throw ErroAplicacao(falha.Mensagem);
}

void Consulta::Abrir(const QString& sql, const QVariantList& valores)
{
    Fechar();
    m_Conexao.ReabrirSePerdida();
    if (!m_Conexao.Aberta())
        throw ErroAplicacao(QStringLiteral("A conexão com o banco de dados não está aberta"));
    Preparar(sql);
    for (int i = 0; i < valores.size(); ++i)
        m_Query.bindValue(i, valores.at(i));
    // The message is the driver's: bound values are never part of it.
    if (!m_Query.exec())
        Falhar();
    m_Aberta = true;
    m_TemLinha = m_Query.next();
    if (!m_TemLinha && m_Query.lastError().isValid())
        Falhar();
    if (m_TemLinha)
        GuardarLinhaELerAteOFim();
}

// Closing a statement with rows still unread makes FreeTDS cancel it, a round trip of its own, and
// loses the prepared statement's handle that comes after the rows: the next run prepares it again.
// Reading to the end keeps each run to one round trip.
void Consulta::GuardarLinhaELerAteOFim()
{
    m_Linha = m_Query.record();
    while (m_Query.next()) { }
    if (m_Query.lastError().isValid())
        Falhar();
}

// Both read before the query is closed: closing clears the error and the statement's diagnostics, which
// tell a lost connection apart from a failed query.
void Consulta::Falhar()
{
    const QString mensagem = MensagemDoBanco(m_Query.lastError());
    if (ConexaoPerdida(EstadosOdbc(m_Query)))
        m_Conexao.MarcarPerdida();
    Fechar();
    m_SqlPreparado.clear();
    throw ErroAplicacao(mensagem);
}

void Consulta::Preparar(const QString& sql)
{
    if (sql == m_SqlPreparado && m_Geracao == m_Conexao.Geracao())
        return;
    m_SqlPreparado.clear();
    m_Query = QSqlQuery(m_Conexao.Banco());
    // Forward-only: the station reads the first row once, and a scrollable cursor costs the server.
    m_Query.setForwardOnly(true);
    // Decimal columns then arrive as the driver's exact text, not as a binary double.
    m_Query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_Query.prepare(sql))
        throw ErroAplicacao(MensagemDoBanco(m_Query.lastError()));
    // Qt has no query time-out of its own; without one a stalled server holds the station for good.
    if (m_Conexao.Banco().driverName() == QLatin1String("QODBC")
        && !DefinirTempoLimiteOdbc(m_Query, m_Conexao.TempoConsulta()))
        throw ErroAplicacao(QStringLiteral("O driver ODBC não aceitou o tempo limite da consulta"));
    m_SqlPreparado = sql;
    m_Geracao = m_Conexao.Geracao();
}

bool Consulta::SqlServer() const
{
    return DialetoDaConexao(m_Conexao.Params()) == DialetoSql::SqlServer;
}

QVariant Consulta::Campo(const QString& nome) const
{
    if (!m_TemLinha)
        throw ErroAplicacao(QStringLiteral("A consulta não tem linha"));
    for (int i = 0; i < m_Linha.count(); ++i) {
        if (m_Linha.fieldName(i).compare(nome, Qt::CaseInsensitive) == 0)
            return m_Linha.value(i);
    }
    throw ErroAplicacao(QStringLiteral("Campo \"%1\" não encontrado").arg(nome));
}

QVariant Consulta::Campo(int posicao) const
{
    if (!m_TemLinha)
        throw ErroAplicacao(QStringLiteral("A consulta não tem linha"));
    if (posicao < 0 || posicao >= m_Linha.count())
        throw ErroAplicacao(QStringLiteral("Campo %1 não encontrado").arg(posicao));
    return m_Linha.value(posicao);
}

// The statement stays prepared for the next Abrir with the same SQL.
void Consulta::Fechar()
{
    if (m_Query.isActive())
        m_Query.finish();
    m_Aberta = false;
    m_TemLinha = false;
    m_Linha.clear();
}
