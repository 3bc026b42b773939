/*
 * Checks which SQL dialect a ConexaoBanco reports for a list of parameter lines, and which extra
 * drivers it agrees to register. The helper Conexao builds a connection with two added drivers,
 * and Dialeto is asked without opening it, so no server is needed. The other tests cover drivers
 * that are refused, replaced or confined to one connection.
 */
#include "comum/Erro.h"
#include "store/ConexaoBanco.h"
#include "tests/support/DriverPostgres.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets a QVariant hold the enum, as the dialeto column requires. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(DialetoSql)

namespace {

// Ignores the parameters. Its text is not used to connect, since the one connection opened in
// these tests has no added driver.
QString TextoFixo(const ListaParametros&)
{
    return u"DRIVER={FreeTDS};"_s;
}

// A connection with the tests' two added drivers, defined by these lines.
std::unique_ptr<ConexaoBanco> Conexao(const QStringList& linhas)
{
    auto conexao = std::make_unique<ConexaoBanco>(QString());
    conexao->AceitarDriver(u"PG"_s, DriverPostgres());
    // An added driver brings its own dialect along with its text function; the rows below expect
    // Padrao for this one and SqlServer for TdsTeste.
    conexao->AceitarDriver(u"TdsTeste"_s, { TextoFixo, DialetoSql::SqlServer });
    for (const QString& linha : linhas)
        conexao->Params().Adicionar(linha);
    return conexao;
}

} // namespace

// The dialect comes from what the definition says the server is, never from the ODBC driver's name.
class TesteDialetoSql : public QObject {
    Q_OBJECT

private slots:
    void dialetoDaConexao_data();
    void dialetoDaConexao();
    void aceitarRecusas_data();
    void aceitarRecusas();
    void aceitarSubstituiSemCaixa();
    void driversSaoDeCadaConexao();
};

void TesteDialetoSql::dialetoDaConexao_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<DialetoSql>("dialeto");

    QTest::newRow("MSSQL") << QStringList { u"DriverID=MSSQL"_s } << DialetoSql::SqlServer;
    QTest::newRow("mssql, outra caixa") << QStringList { u"driverid=mssql"_s } << DialetoSql::SqlServer;
    QTest::newRow("MSSQL pelo driver ODBC do PostgreSQL")
        << QStringList { u"DriverID=MSSQL"_s, u"ODBCDriver=PostgreSQL Unicode"_s } << DialetoSql::SqlServer;
    // ODBCDriver comes first in this row, yet the DriverID line alone decides.
    QTest::newRow("MSSQL pelo driver da Microsoft")
        << QStringList { u"ODBCDriver=ODBC Driver 18 for SQL Server"_s, u"DriverID=MSSQL"_s }
        << DialetoSql::SqlServer;
    QTest::newRow("SQLite") << QStringList { u"DriverID=SQLite"_s, u"Database=loja.db"_s }
                            << DialetoSql::Padrao;
    // The station appends its own DriverID after the stored definition's lines: the first one counts.
    QTest::newRow("definição SQLite, depois o MSSQL da estação")
        << QStringList { u"DriverID=SQLite"_s, u"DriverID=MSSQL"_s, u"MARS=Yes"_s } << DialetoSql::Padrao;
    QTest::newRow("PG dos testes, depois o MSSQL da estação")
        << QStringList { u"DriverID=PG"_s, u"ODBCDriver=PostgreSQL Unicode"_s, u"DriverID=MSSQL"_s }
        << DialetoSql::Padrao;
    QTest::newRow("registrado como SQL Server")
        << QStringList { u"DriverID=tdsteste"_s } << DialetoSql::SqlServer;
    // An unknown, empty or missing DriverID gives Padrao and no error; the complaint waits for
    // Abrir.
    QTest::newRow("desconhecido") << QStringList { u"DriverID=Oracle"_s } << DialetoSql::Padrao;
    QTest::newRow("vazio") << QStringList { u"DriverID="_s } << DialetoSql::Padrao;
    QTest::newRow("sem DriverID") << QStringList { u"ODBCDriver=FreeTDS"_s } << DialetoSql::Padrao;
}

void TesteDialetoSql::dialetoDaConexao()
{
    QFETCH(QStringList, linhas);
    // QTEST reads the expected value from the column itself, so dialeto needs no QFETCH.
    QTEST(Conexao(linhas)->Dialeto(), "dialeto");
}

void TesteDialetoSql::aceitarRecusas_data()
{
    QTest::addColumn<QString>("driverId");
    // False passes a null function: a free name is not enough to register a driver.
    QTest::addColumn<bool>("comTexto");

    QTest::newRow("MSSQL é da estação") << u"MSSQL"_s << true;
    QTest::newRow("sqlite é da estação") << u"sqlite"_s << true;
    QTest::newRow("sem nome") << QString() << true;
    QTest::newRow("sem texto de conexão") << u"Outro"_s << false;
}

// The station's own drivers stay as they are, whatever a tool or test adds.
void TesteDialetoSql::aceitarRecusas()
{
    QFETCH(QString, driverId);
    QFETCH(bool, comTexto);
    ConexaoBanco conexao { QString() };
    try {
        // Asks for SqlServer each time, so that "sqlite" or "Outro", if registered in spite of the
        // error, would give SqlServer below where Padrao is expected.
        conexao.AceitarDriver(driverId, { comTexto ? TextoFixo : nullptr, DialetoSql::SqlServer });
        QFAIL("aceitou");
    } catch (const ErroAplicacao& erro) {
        // The name is quoted as it was given, in its own case and even when empty.
        QCOMPARE(erro.Mensagem(), u"DriverID \"%1\" não pode ser registrado"_s.arg(driverId));
    }
    conexao.Params().Adicionar(u"DriverID="_s + driverId);
    QCOMPARE(conexao.Dialeto(),
        driverId.compare(u"MSSQL"_s, Qt::CaseInsensitive) == 0 ? DialetoSql::SqlServer : DialetoSql::Padrao);
}

void TesteDialetoSql::aceitarSubstituiSemCaixa()
{
    const std::unique_ptr<ConexaoBanco> conexao = Conexao({ u"DriverID=tdsteste"_s });
    QCOMPARE(conexao->Dialeto(), DialetoSql::SqlServer);
    // Replaces the driver although the case differs. The parameter lines were set earlier, so
    // Dialeto must go by the drivers held now and not by a value fixed before.
    conexao->AceitarDriver(u"TDSTESTE"_s, { TextoFixo, DialetoSql::Padrao });
    QCOMPARE(conexao->Dialeto(), DialetoSql::Padrao);
}

// A driver added to one connection means nothing to another.
void TesteDialetoSql::driversSaoDeCadaConexao()
{
    // The same line gives SqlServer here and Padrao on the second connection, where the name is
    // unknown.
    QCOMPARE(Conexao({ u"DriverID=TdsTeste"_s })->Dialeto(), DialetoSql::SqlServer);
    ConexaoBanco outra { QString() };
    outra.Params().Adicionar(u"DriverID=TdsTeste"_s);
    QCOMPARE(outra.Dialeto(), DialetoSql::Padrao);
    try {
        // Fails like any unknown DriverID, before a driver is involved.
        outra.Abrir();
        QFAIL("abriu");
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), u"DriverID \"TdsTeste\" não suportado"_s);
    }
}

QTEST_GUILESS_MAIN(TesteDialetoSql)
#include "TesteDialetoSql.moc"
