#include "store/ConexaoBanco.h"

#include "comum/Erro.h"
#include "store/ComandoOdbc.h"
#include "store/ComandoQt.h"
#include "store/MensagemBanco.h"

#include <QSqlError>

#include <atomic>

namespace {

QString NovoNomeConexao()
{
    static std::atomic<int> ultima { 0 };
    return QStringLiteral("vitrix_conexao_%1").arg(++ultima);
}

} // namespace

ConexaoBanco::ConexaoBanco(const QString& pastaDefinicoes)
    : m_Definicao(pastaDefinicoes)
    , m_NomeConexao(NovoNomeConexao())
{ }

// Every Consulta over this connection must be gone by now: a live QSqlQuery keeps the connection in use.
ConexaoBanco::~ConexaoBanco()
{
    m_Abertura.reset();
    if (!QSqlDatabase::contains(m_NomeConexao))
        return;
    QSqlDatabase::database(m_NomeConexao, false).close();
    QSqlDatabase::removeDatabase(m_NomeConexao);
}

// All of the definition is resolved before any connection exists: values that cannot be sent fail here.
void ConexaoBanco::Abrir()
{
    if (Aberta())
        return;
    m_Resolvida = m_Definicao.Resolver();
    QSqlDatabase banco = NovoBanco();
    banco.setDatabaseName(m_Resolvida.Banco);
    banco.setConnectOptions(m_Resolvida.Opcoes);
    Conectar(banco);
}

bool ConexaoBanco::Aberta() const
{
    return QSqlDatabase::contains(m_NomeConexao) && Banco().isOpen();
}

QSqlDatabase ConexaoBanco::Banco() const
{
    return QSqlDatabase::database(m_NomeConexao, false);
}

std::unique_ptr<ComandoBanco> ConexaoBanco::Preparar(const QString& sql) const
{
    if (m_Resolvida.DriverQt != DriverQtOdbc)
        return std::make_unique<ComandoQt>(Banco(), m_Abertura, sql);
    const SessaoOdbc sessao { ConexaoOdbc(Banco()), m_Resolvida.SegundosPorEspera, m_NumeroPorTexto,
        m_Abertura };
    return std::make_unique<ComandoOdbc>(sessao, sql);
}

// A failed open leaves the connection added; a later attempt replaces it.
QSqlDatabase ConexaoBanco::NovoBanco()
{
    m_Abertura.reset();
    if (QSqlDatabase::contains(m_NomeConexao))
        QSqlDatabase::removeDatabase(m_NomeConexao);
    return QSqlDatabase::addDatabase(m_Resolvida.DriverQt, m_NomeConexao);
}

// The driver is asked once per opening how it hands decimals over.
void ConexaoBanco::Conectar(QSqlDatabase& banco)
{
    if (!banco.open())
        throw ErroAplicacao(MensagemDoBanco(banco.lastError()));
    m_Abertura = std::make_shared<const int>(0);
    const SQLHDBC odbc = ConexaoOdbc(banco);
    m_NumeroPorTexto = odbc && DriverSemEscalaNumerica(odbc);
}

void ConexaoBanco::MarcarPerdida()
{
    if (m_Reconectar)
        m_Perdida = true;
}

// The same driver and settings: close and open again, no new connection name, no retry.
void ConexaoBanco::ReabrirSePerdida()
{
    if (!m_Perdida)
        return;
    QSqlDatabase banco = Banco();
    m_Abertura.reset();
    banco.close();
    Conectar(banco);
    m_Perdida = false;
}
