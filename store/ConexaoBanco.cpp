#include "store/ConexaoBanco.h"

#include "comum/Erro.h"
#include "comum/Segredos.h"
#include "config/ArquivoIni.h"
#include "store/ComandoOdbc.h"
#include "store/ComandoQt.h"
#include "store/MensagemBanco.h"
#include "store/StringOdbc.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

namespace {

QString NovoNomeConexao()
{
    static std::atomic<int> ultima { 0 };
    return QStringLiteral("vitrix_conexao_%1").arg(++ultima);
}

bool Nomeia(const QString& driverId, const char* nome)
{
    return driverId.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

} // namespace

ConexaoBanco::ConexaoBanco(const QString& pastaDefinicoes)
    : m_PastaDefinicoes(pastaDefinicoes)
    , m_NomeConexao(NovoNomeConexao())
{ }

// Every Consulta over this connection must be gone by now: a live QSqlQuery keeps the connection in use.
ConexaoBanco::~ConexaoBanco()
{
    if (!QSqlDatabase::contains(m_NomeConexao))
        return;
    QSqlDatabase::database(m_NomeConexao, false).close();
    QSqlDatabase::removeDatabase(m_NomeConexao);
}

void ConexaoBanco::DefinirTextoConexao(const QString& texto)
{
    m_Params.Limpar();
    m_DefinicaoAusente.clear();
    if (texto.isEmpty())
        return;
    if (texto.contains(QLatin1Char('='))) {
        for (const QString& peca : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            m_Params.Adicionar(peca);
        return;
    }
    const ArquivoIni definicoes(ArquivoDefinicoes());
    definicoes.ExigirLeitura();
    const std::optional<QStringList> definicao = definicoes.LerSecao(texto);
    if (!definicao) {
        m_DefinicaoAusente = texto;
        return;
    }
    for (const QString& linha : *definicao) {
        if (linha.startsWith(QLatin1String("Password="), Qt::CaseInsensitive))
            GuardarSegredo(linha.mid(9));
        m_Params.Adicionar(linha);
    }
}

void ConexaoBanco::Abrir()
{
    if (Aberta())
        return;
    if (!m_DefinicaoAusente.isEmpty()) {
        throw ErroAplicacao(QStringLiteral("Definição de conexão \"%1\" não encontrada em %2")
                                .arg(m_DefinicaoAusente, QDir::toNativeSeparators(ArquivoDefinicoes())));
    }
    const QString driver = m_Params.Valor(QStringLiteral("DriverID"));
    if (Nomeia(driver, "MSSQL"))
        AbrirOdbc(nullptr);
    else if (Nomeia(driver, "SQLite"))
        AbrirSqlite();
    else if (const DriverAdicional* adicional = Adicional(driver))
        AbrirOdbc(adicional);
    else
        throw ErroAplicacao(QStringLiteral("DriverID \"%1\" não suportado").arg(driver));
}

void ConexaoBanco::AceitarDriver(const QString& driverId, const DriverAdicional& driver)
{
    if (driverId.isEmpty() || Nomeia(driverId, "MSSQL") || Nomeia(driverId, "SQLite") || !driver.TextoOdbc)
        throw ErroAplicacao(QStringLiteral("DriverID \"%1\" não pode ser registrado").arg(driverId));
    m_Adicionais.insert(driverId.toCaseFolded(), driver);
}

const ConexaoBanco::DriverAdicional* ConexaoBanco::Adicional(const QString& driverId) const
{
    const auto encontrado = m_Adicionais.constFind(driverId.toCaseFolded());
    return encontrado == m_Adicionais.cend() ? nullptr : &*encontrado;
}

DialetoSql ConexaoBanco::Dialeto() const
{
    const QString driver = m_Params.Valor(QStringLiteral("DriverID"));
    if (Nomeia(driver, "MSSQL"))
        return DialetoSql::SqlServer;
    const DriverAdicional* adicional = Adicional(driver);
    return adicional ? adicional->Dialeto : DialetoSql::Padrao;
}

std::unique_ptr<ComandoBanco> ConexaoBanco::Preparar(const QString& sql) const
{
    if (Banco().driverName() == QLatin1String("QODBC"))
        return std::make_unique<ComandoOdbc>(*this, sql);
    return std::make_unique<ComandoQt>(Banco(), sql);
}

bool ConexaoBanco::Aberta() const
{
    return QSqlDatabase::contains(m_NomeConexao) && Banco().isOpen();
}

QSqlDatabase ConexaoBanco::Banco() const
{
    return QSqlDatabase::database(m_NomeConexao, false);
}

QString ConexaoBanco::ArquivoDefinicoes() const
{
    return QDir(m_PastaDefinicoes).filePath(QStringLiteral("conexoes.ini"));
}

// A failed open leaves the connection added; a later attempt replaces it.
QSqlDatabase ConexaoBanco::NovoBanco(const QString& tipoDriver)
{
    if (QSqlDatabase::contains(m_NomeConexao))
        QSqlDatabase::removeDatabase(m_NomeConexao);
    return QSqlDatabase::addDatabase(tipoDriver, m_NomeConexao);
}

// SQL Server, or a driver that a tool or test added. All three throw on values that cannot be sent,
// before any connection exists.
void ConexaoBanco::AbrirOdbc(const DriverAdicional* adicional)
{
    // The driver resolved once: the text and the time-out must speak of the same one (on Windows the
    // default is Microsoft's, which waits once; only FreeTDS splits the time-out between two waits).
    const QString driver = adicional ? QString() : DriverSqlServer(m_Params);
    const QString textoOdbc
        = adicional ? adicional->TextoOdbc(m_Params) : StringOdbcSqlServer(m_Params, driver);
    const QString opcoes = OpcoesOdbc(m_Params);
    m_TempoConsulta = adicional ? SegundosOdbc(m_Params, QStringLiteral("QueryTimeout"))
                                : SegundosPorEsperaOdbc(m_Params, driver);
    QSqlDatabase banco = NovoBanco(QStringLiteral("QODBC"));
    banco.setDatabaseName(textoOdbc);
    banco.setConnectOptions(opcoes);
    if (!banco.open())
        throw ErroAplicacao(MensagemDoBanco(banco.lastError()));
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
    banco.close();
    ++m_Geracao;
    if (!banco.open())
        throw ErroAplicacao(MensagemDoBanco(banco.lastError()));
    m_Perdida = false;
}

void ConexaoBanco::AbrirSqlite()
{
    // Opening a missing file would create an empty store; the station only reads, so it never should.
    const QString arquivo = m_Params.Valor(QStringLiteral("Database"));
    if (!QFileInfo(arquivo).isFile()) {
        throw ErroAplicacao(
            QStringLiteral("Banco de dados não encontrado: \"%1\"").arg(QDir::toNativeSeparators(arquivo)));
    }
    QSqlDatabase banco = NovoBanco(QStringLiteral("QSQLITE"));
    banco.setDatabaseName(arquivo);
    banco.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!banco.open())
        throw ErroAplicacao(MensagemDoBanco(banco.lastError()));
}
