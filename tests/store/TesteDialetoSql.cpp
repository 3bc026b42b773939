#include "comum/Erro.h"
#include "store/DialetoSql.h"
#include "store/ListaParametros.h"
#include "store/RegistroDrivers.h"
#include "tests/support/DriverPostgres.h"
#include "tests/support/ParametrosTeste.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(DialetoSql)

namespace {

QString TextoFixo(const ListaParametros&)
{
    return u"DRIVER={FreeTDS};"_s;
}

} // namespace

// The dialect comes from what the definition says the server is, never from the ODBC driver's name.
class TesteDialetoSql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialetoDaConexao_data();
    void dialetoDaConexao();
    void registrarRecusas_data();
    void registrarRecusas();
    void registrarSubstituiSemCaixa();
};

void TesteDialetoSql::initTestCase()
{
    RegistrarDriverPostgres();
    RegistroDrivers::Registrar(u"TdsTeste"_s, { TextoFixo, DialetoSql::SqlServer });
}

void TesteDialetoSql::dialetoDaConexao_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<DialetoSql>("dialeto");

    QTest::newRow("MSSQL") << QStringList { u"DriverID=MSSQL"_s } << DialetoSql::SqlServer;
    QTest::newRow("mssql, outra caixa") << QStringList { u"driverid=mssql"_s } << DialetoSql::SqlServer;
    QTest::newRow("MSSQL pelo driver ODBC do PostgreSQL")
        << QStringList { u"DriverID=MSSQL"_s, u"ODBCDriver=PostgreSQL Unicode"_s } << DialetoSql::SqlServer;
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
    QTest::newRow("desconhecido") << QStringList { u"DriverID=Oracle"_s } << DialetoSql::Padrao;
    QTest::newRow("vazio") << QStringList { u"DriverID="_s } << DialetoSql::Padrao;
    QTest::newRow("sem DriverID") << QStringList { u"ODBCDriver=FreeTDS"_s } << DialetoSql::Padrao;
}

void TesteDialetoSql::dialetoDaConexao()
{
    QFETCH(QStringList, linhas);
    QTEST(::DialetoDaConexao(Parametros(linhas)), "dialeto");
}

void TesteDialetoSql::registrarRecusas_data()
{
    QTest::addColumn<QString>("driverId");
    QTest::addColumn<bool>("comTexto");

    QTest::newRow("MSSQL é da estação") << u"MSSQL"_s << true;
    QTest::newRow("sqlite é da estação") << u"sqlite"_s << true;
    QTest::newRow("sem nome") << QString() << true;
    QTest::newRow("sem texto de conexão") << u"Outro"_s << false;
}

// The station's own drivers stay as they are, whatever a tool or test registers.
void TesteDialetoSql::registrarRecusas()
{
    QFETCH(QString, driverId);
    QFETCH(bool, comTexto);
    RegistroDrivers::Driver driver { comTexto ? TextoFixo : nullptr, DialetoSql::Padrao };
    try {
        RegistroDrivers::Registrar(driverId, driver);
        QFAIL("registrou");
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), u"DriverID \"%1\" não pode ser registrado"_s.arg(driverId));
    }
    QVERIFY(!RegistroDrivers::Procurar(driverId));
}

void TesteDialetoSql::registrarSubstituiSemCaixa()
{
    QVERIFY(!RegistroDrivers::Procurar(u"Duas"_s));
    RegistroDrivers::Registrar(u"Duas"_s, { TextoFixo, DialetoSql::SqlServer });
    RegistroDrivers::Registrar(
        u"DUAS"_s, { [](const ListaParametros&) { return u"outro"_s; }, DialetoSql::Padrao });
    const std::optional<RegistroDrivers::Driver> driver = RegistroDrivers::Procurar(u"duas"_s);
    QVERIFY(driver);
    QCOMPARE(driver->TextoOdbc(ListaParametros()), u"outro"_s);
    QCOMPARE(::DialetoDaConexao(Parametros({ u"DriverID=Duas"_s })), DialetoSql::Padrao);
}

QTEST_GUILESS_MAIN(TesteDialetoSql)
#include "TesteDialetoSql.moc"
