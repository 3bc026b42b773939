/*
 * Turns a connection text or a stored definition into the driver, database name, options, time-out
 * and dialect that an opening needs, without connecting. DefinirTextoConexao fills the parameter
 * list, TipoDoDriverId classifies its DriverID, and Resolver takes the branch for that kind. A
 * stored definition that is not found is only remembered at first; Resolver is what reports it.
 * Dialeto goes through the same classification as Resolver, so both agree while the parameters
 * stay the same.
 */
#include "store/DefinicaoConexao.h"

#include "comum/Erro.h"
#include "comum/Segredos.h"
#include "config/ArquivoIni.h"
#include "store/StringOdbc.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum class TipoConexao { SqlServer, Sqlite, Adicional, Desconhecido };

// The station's own drivers; any other DriverID is Desconhecido here.
TipoConexao DaEstacao(const QString& driverId)
{
    if (driverId.compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0)
        return TipoConexao::SqlServer;
    if (driverId.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return TipoConexao::Sqlite;
    return TipoConexao::Desconhecido;
}

} // namespace

// What DriverID names.
struct DefinicaoConexao::Tipo {
    TipoConexao Qual;
    QString DriverId;
    // Points into m_Adicionais, so a Tipo must not outlive a change to that table. It is null for
    // the other kinds, and DialetoDo relies on that.
    const DriverAdicional* Driver = nullptr; // of Adicional
};

DefinicaoConexao::DefinicaoConexao(const QString& pastaDefinicoes)
    : m_PastaDefinicoes(pastaDefinicoes)
{ }

void DefinicaoConexao::DefinirTextoConexao(const QString& texto)
{
    // Cleared before anything can fail, so no parameter of an earlier definition survives an empty
    // text or an unreadable file.
    m_Params.Limpar();
    m_DefinicaoAusente.clear();
    if (texto.isEmpty())
        return;
    // An "=" anywhere makes the text a parameter list: "Server=a;;Database=b;" gives two pieces,
    // the empty ones being skipped. A bare "Loja" is looked up as a section name instead.
    if (texto.contains(QLatin1Char('='))) {
        for (const QString& peca : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            m_Params.Adicionar(peca);
        return;
    }
    const ArquivoIni definicoes(ArquivoDefinicoes());
    definicoes.ExigirLeitura();
    const std::optional<QStringList> definicao = definicoes.LerSecao(texto);
    if (!definicao) {
        // Callers may still add parameters after this, such as a DriverID, so the list alone would
        // not show that the definition was missing.
        m_DefinicaoAusente = texto;
        return;
    }
    for (const QString& linha : *definicao) {
        // The value after the nine characters of "Password=" goes to GuardarSegredo before the
        // line joins the list.
        if (linha.startsWith(QLatin1String("Password="), Qt::CaseInsensitive))
            GuardarSegredo(linha.mid(9));
        m_Params.Adicionar(linha);
    }
}

void DefinicaoConexao::AceitarDriver(const QString& driverId, const DriverAdicional& driver)
{
    // A driver without a StringOdbc function is refused here because ResolverAdicional calls it
    // without a test.
    if (driverId.isEmpty() || DaEstacao(driverId) != TipoConexao::Desconhecido || !driver.StringOdbc)
        throw ErroAplicacao(QStringLiteral("DriverID \"%1\" não pode ser registrado").arg(driverId));
    m_Adicionais.insert(driverId.toCaseFolded(), driver);
}

DefinicaoConexao::Tipo DefinicaoConexao::TipoDoDriverId() const
{
    const QString driverId = m_Params.Valor(QStringLiteral("DriverID"));
    const TipoConexao daEstacao = DaEstacao(driverId);
    if (daEstacao != TipoConexao::Desconhecido)
        return { daEstacao, driverId };
    const auto adicional = m_Adicionais.constFind(driverId.toCaseFolded());
    // An added driver is found whatever the letter case of DriverID, as both the insertion and
    // this lookup fold the key.
    if (adicional != m_Adicionais.cend())
        return { TipoConexao::Adicional, driverId, &*adicional };
    return { TipoConexao::Desconhecido, driverId };
}

DialetoSql DefinicaoConexao::DialetoDo(const Tipo& tipo)
{
    if (tipo.Qual == TipoConexao::SqlServer)
        return DialetoSql::SqlServer;
    // SQLite and an unknown DriverID carry no Driver and so get the plain dialect; only Resolver
    // rejects the unknown one.
    return tipo.Driver ? tipo.Driver->Dialeto : DialetoSql::Padrao;
}

DialetoSql DefinicaoConexao::Dialeto() const
{
    return DialetoDo(TipoDoDriverId());
}

ConexaoResolvida DefinicaoConexao::Resolver() const
{
    // Tested before the DriverID, so the error names the missing definition and not a driver
    // problem that follows from it.
    if (!m_DefinicaoAusente.isEmpty()) {
        throw ErroAplicacao(QStringLiteral("Definição de conexão \"%1\" não encontrada em %2")
                                .arg(m_DefinicaoAusente, QDir::toNativeSeparators(ArquivoDefinicoes())));
    }
    const Tipo tipo = TipoDoDriverId();
    ConexaoResolvida resolvida;
    switch (tipo.Qual) {
    case TipoConexao::SqlServer:
        resolvida = ResolverSqlServer();
        break;
    case TipoConexao::Sqlite:
        resolvida = ResolverSqlite();
        break;
    case TipoConexao::Adicional:
        resolvida = ResolverAdicional(*tipo.Driver);
        break;
    case TipoConexao::Desconhecido:
        throw ErroAplicacao(QStringLiteral("DriverID \"%1\" não suportado").arg(tipo.DriverId));
    }
    // The branches leave Dialeto at its default; it is set here for all of them.
    resolvida.Dialeto = DialetoDo(tipo);
    return resolvida;
}

QString DefinicaoConexao::ArquivoDefinicoes() const
{
    return QDir(m_PastaDefinicoes).filePath(QStringLiteral("conexoes.ini"));
}

// The driver resolved once: the text and the time-out must speak of the same one (on Windows the default
// is Microsoft's, which waits once; only FreeTDS splits the time-out between two waits).
ConexaoResolvida DefinicaoConexao::ResolverSqlServer() const
{
    const QString driver = DriverSqlServer(m_Params);
    const QString stringOdbc = StringOdbcSqlServer(m_Params, driver);
    return { QString(DriverQtOdbc), stringOdbc, OpcoesOdbc(m_Params),
        SegundosPorEsperaOdbc(m_Params, driver) };
}

// An added driver's text goes to QODBC as it comes, and its query time-out whole, whatever driver the
// text names.
ConexaoResolvida DefinicaoConexao::ResolverAdicional(const DriverAdicional& adicional) const
{
    const QString stringOdbc = adicional.StringOdbc(m_Params);
    return { QString(DriverQtOdbc), stringOdbc, OpcoesOdbc(m_Params),
        SegundosOdbc(m_Params, QStringLiteral("QueryTimeout")) };
}

ConexaoResolvida DefinicaoConexao::ResolverSqlite() const
{
    // Opening a missing file would create an empty store; the station only reads, so it never should.
    const QString arquivo = m_Params.Valor(QStringLiteral("Database"));
    // isFile is also false for a folder and for an empty Database value, so both end in this
    // error.
    if (!QFileInfo(arquivo).isFile()) {
        throw ErroAplicacao(
            QStringLiteral("Banco de dados não encontrado: \"%1\"").arg(QDir::toNativeSeparators(arquivo)));
    }
    return { QStringLiteral("QSQLITE"), arquivo, QStringLiteral("QSQLITE_OPEN_READONLY"), 0 };
}
