/*
 * Checks the ODBC text, driver choice, connection options and time-outs that the station derives
 * from key=value lines for SQL Server. Parametros turns the lines into a list, DriverSqlServer
 * settles which driver applies, and StringOdbcSqlServer then writes the text with that driver's
 * keywords and escaping. The time-out per wait depends on the driver too, so both must be given
 * the same one. Only driverSqlServerPadrao asks the machine for its installed drivers; the other
 * tests pass a driver name or a list, and none opens a connection.
 */
#include "comum/Erro.h"
#include "store/DriverOdbc.h"
#include "store/ListaParametros.h"
#include "store/StringOdbc.h"
#include "tests/support/ParametrosTeste.h"

#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class TesteStringOdbc : public QObject {
    Q_OBJECT

private slots:
    void stringOdbcSqlServer_data();
    void stringOdbcSqlServer();
    void stringOdbcSqlServerRecusas_data();
    void stringOdbcSqlServerRecusas();
    void stringOdbcSqlServerDriverPadrao_data();
    void stringOdbcSqlServerDriverPadrao();
    void escolherDriverSqlServer_data();
    void escolherDriverSqlServer();
    void driverSqlServerPadrao();
    void opcoesOdbc_data();
    void opcoesOdbc();
    void segundosOdbc_data();
    void segundosOdbc();
    void segundosPorEsperaOdbc_data();
    void segundosPorEsperaOdbc();
};

namespace {

// What the station names for every SQL Server driver, and for FreeTDS the charset of Qt's text.
QString Identidade()
{
    // The host name is read at run time, so the expected text holds on whichever machine runs the
    // tests.
    return u"APP={Vitrix};WSID={"_s + QSysInfo::machineHostName() + u"};"_s;
}

QString DoFreeTds()
{
    // Appended in this order because the texts are compared whole: the position of each attribute
    // counts.
    return Identidade() + u"ClientCharset={UTF-8};"_s;
}

} // namespace

void TesteStringOdbc::stringOdbcSqlServer_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("esperada");

    // User_name and Password turn into UID and PWD, MARS into MARS_Connection, and DriverID leaves
    // no trace.
    QTest::newRow("estação, FreeTDS")
        << QStringList { u"Server=srv"_s, u"Database=loja"_s, u"User_name=sa"_s, u"Password=x"_s,
               u"DriverID=MSSQL"_s, u"MARS=Yes"_s }
        << u"DRIVER={FreeTDS};Server={srv};Database={loja};UID={sa};PWD={x};MARS_Connection={Yes};"
           "TDS_Version={7.4};"_s
            + DoFreeTds();
    // For FreeTDS the port after the comma becomes its own attribute; Microsoft's driver, further
    // down, keeps "srv,1444" whole.
    QTest::newRow("host,porta") << QStringList { u"Server=10.0.0.5,1444"_s }
                                << u"DRIVER={FreeTDS};Server={10.0.0.5};Port={1444};TDS_Version={7.4};"_s
            + DoFreeTds();
    // An instance name stays inside Server, and no port is written.
    QTest::newRow("instância") << QStringList { u"Server=srv\\SQLEXPRESS"_s }
                               << u"DRIVER={FreeTDS};Server={srv\\SQLEXPRESS};TDS_Version={7.4};"_s
            + DoFreeTds();
    // For FreeTDS a closing brace is not doubled: u}v is written {u}v}. Only "}" followed by ";"
    // ends a value, so a lone one may stand inside.
    QTest::newRow("; } e = no FreeTDS")
        << QStringList { u"Database=a;b"_s, u"User_name=u}v"_s, u"Password=p=q}"_s }
        << u"DRIVER={FreeTDS};Database={a;b};UID={u}v};PWD={p=q}};TDS_Version={7.4};"_s + DoFreeTds();
    // "yes" is accepted in lower case and written as Yes, while MARS=No writes no attribute at
    // all.
    QTest::newRow("OSAuthent")
        << QStringList { u"Server=srv"_s, u"Database=loja"_s, u"OSAuthent=yes"_s, u"MARS=No"_s }
        << u"DRIVER={FreeTDS};Server={srv};Database={loja};Trusted_Connection={Yes};TDS_Version={7.4};"_s
            + DoFreeTds();
    // Windows authentication does not remove a given login: UID and PWD are written beside
    // Trusted_Connection.
    QTest::newRow("OSAuthent com login")
        << QStringList { u"Server=srv"_s, u"User_name=u"_s, u"Password=p"_s, u"OSAuthent=Yes"_s }
        << u"DRIVER={FreeTDS};Server={srv};UID={u};PWD={p};Trusted_Connection={Yes};TDS_Version={7.4};"_s
            + DoFreeTds();
    // Keys match whatever their case and the first line wins, so "server=b" is dropped.
    QTest::newRow("primeira linha vale") << QStringList { u"Server=a"_s, u"server=b"_s,
        u"ODBCDriver=FreeTDS"_s } << u"DRIVER={FreeTDS};Server={a};TDS_Version={7.4};"_s + DoFreeTds();
    // Microsoft's driver gets closing braces doubled, a};b becoming {a}};b}, and neither
    // TDS_Version nor ClientCharset.
    QTest::newRow("driver da Microsoft")
        << QStringList { u"ODBCDriver=ODBC Driver 18 for SQL Server"_s, u"Server=srv,1444"_s,
               u"Password=a};b"_s, u"OSAuthent=Yes"_s, u"MARS=Yes"_s }
        << u"DRIVER={ODBC Driver 18 for SQL Server};Server={srv,1444};PWD={a}};b};Trusted_Connection={Yes};"
           "MARS_Connection={Yes};"_s
            + Identidade();
    // Even an empty definition gives a driver, a protocol version and the station's identity.
    QTest::newRow("nada") << QStringList() << u"DRIVER={FreeTDS};TDS_Version={7.4};"_s + DoFreeTds();
    QTest::newRow("TDS_Version guardada") << QStringList { u"Server=srv"_s, u"tds_version=7.2"_s,
        u"TDS_Version=7.4"_s } << u"DRIVER={FreeTDS};Server={srv};TDS_Version={7.2};"_s + DoFreeTds();
    // Keys without a meaning of their own here are passed on after the station's attributes, in
    // the order and spelling given. One that the station also sets replaces it: APP and
    // ClientCharset leave their usual place, while WSID stays. The second Encrypt is dropped, and
    // the time-outs and DriverID are not passed on.
    QTest::newRow("atributos repassados")
        << QStringList { u"Server=srv"_s, u"Encrypt=require"_s, u"ClientCharset=ISO-8859-1"_s,
               u"TDS_Version=7.2"_s, u"port=1444"_s, u"APP=Caixa 3"_s, u"encrypt=off"_s, u"QueryTimeout=4"_s,
               u"LoginTimeout=2"_s, u"DriverID=MSSQL"_s }
        << u"DRIVER={FreeTDS};Server={srv};TDS_Version={7.2};WSID={"_s + QSysInfo::machineHostName()
            + u"};Encrypt={require};ClientCharset={ISO-8859-1};port={1444};APP={Caixa 3};"_s;
    // The value a;b} is written {a;b}}; and still reads back whole, since its own brace is
    // followed by another brace and not by ";".
    QTest::newRow("atributo repassado com ; e }")
        << QStringList { u"Encrypt=a;b}"_s }
        << u"DRIVER={FreeTDS};TDS_Version={7.4};"_s + DoFreeTds() + u"Encrypt={a;b}};"_s;
    // Left out without an error, as the keyword belongs to FreeTDS.
    QTest::newRow("TDS_Version só no FreeTDS") << QStringList {
        u"ODBCDriver=ODBC Driver 18 for SQL Server"_s, u"Server=srv"_s, u"TDS_Version=7.2"_s
    } << u"DRIVER={ODBC Driver 18 for SQL Server};Server={srv};"_s + Identidade();
}

void TesteStringOdbc::stringOdbcSqlServer()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, esperada);
    // Definitions without ODBCDriver read as on Linux: with FreeTDS.
    const ListaParametros parametros = Parametros(linhas);
    QCOMPARE(::StringOdbcSqlServer(parametros, ::DriverSqlServer(parametros, u"FreeTDS"_s)), esperada);
}

void TesteStringOdbc::stringOdbcSqlServerRecusas_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("mensagem");

    // Inside braces "};" would end the value early, so for FreeTDS it is refused, where for
    // Microsoft's driver the brace is doubled.
    QTest::newRow("senha com }; no FreeTDS")
        << QStringList { u"Password=ab};cd"_s }
        << u"A senha do banco de dados contém \"};\", que o driver FreeTDS não aceita"_s;
    QTest::newRow("banco com }; no FreeTDS")
        << QStringList { u"Database=a};b"_s }
        << u"O valor de Database contém \"};\", que o driver FreeTDS não aceita"_s;
    // The .dsn rule does not depend on the driver: this row names another one and gets the same
    // refusal.
    QTest::newRow("senha com .dsn") << QStringList {
        u"ODBCDriver=PostgreSQL Unicode"_s, u"Password=minha.DSN"_s
    } << u"A senha do banco de dados contém \".dsn\", que o Qt toma pelo nome de um arquivo DSN"_s;
    // ".dsn" counts anywhere in the value and not just at its end; here it is the start of
    // "dsnet".
    QTest::newRow("servidor com .dsn")
        << QStringList { u"Server=db.dsnet.local"_s }
        << u"O valor de Server contém \".dsn\", que o Qt toma pelo nome de um arquivo DSN"_s;
    QTest::newRow("atributo repassado com };")
        << QStringList { u"Encrypt=a};b"_s }
        << u"O valor de Encrypt contém \"};\", que o driver FreeTDS não aceita"_s;
    // An attribute's name is written outside the braces, so nothing could quote a brace inside it.
    QTest::newRow("nome de atributo com {")
        << QStringList { u"Encr{ypt=1"_s } << u"Nome de atributo de conexão inválido: \"Encr{ypt\""_s;
    // "auto" and the versions before 7 fall back to a login that carries the password in clear.
    for (const QString& versao : { u"auto"_s, u"5.0"_s, u"4.2"_s, u"8.0"_s, u"7"_s, u" 7.4"_s, u""_s })
        QTest::newRow(qPrintable(u"TDS_Version "_s + versao))
            << QStringList { u"Server=srv"_s, u"TDS_Version="_s + versao }
            << u"TDS_Version inválida: \""_s + versao + u"\" (use de 7.0 a 7.4)"_s;
}

void TesteStringOdbc::stringOdbcSqlServerRecusas()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, mensagem);
    try {
        const ListaParametros parametros = Parametros(linhas);
        // Choosing the driver and writing the text are both inside the try, so a refusal from
        // either is compared below.
        const QString texto = ::StringOdbcSqlServer(parametros, ::DriverSqlServer(parametros, u"FreeTDS"_s));
        QFAIL(qPrintable(u"aceitou: "_s + texto));
    } catch (const ErroAplicacao& erro) {
        QCOMPARE(erro.Mensagem(), mensagem);
    }
}

// Without ODBCDriver the station's default driver decides the keywords: Microsoft's drivers get no
// FreeTDS-only attributes.
void TesteStringOdbc::stringOdbcSqlServerDriverPadrao_data()
{
    // The driver used when the lines name none, passed in so that the result does not depend on
    // the platform.
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("esperada");

    // Holds a password with "};" and a TDS_Version: with Microsoft's driver as the default the
    // first is escaped and the second left out, though no line names a driver.
    const QStringList definicao { u"Server=srv\\SQLEXPRESS"_s, u"Database=loja"_s, u"User_name=sa"_s,
        u"Password=x};y"_s, u"TDS_Version=7.2"_s, u"Encrypt=yes"_s, u"TrustServerCertificate=yes"_s };
    QTest::newRow("ODBC Driver 18")
        << u"ODBC Driver 18 for SQL Server"_s << definicao
        << u"DRIVER={ODBC Driver 18 for SQL Server};Server={srv\\SQLEXPRESS};Database={loja};UID={sa};"
           "PWD={x}};y};"_s
            + Identidade() + u"Encrypt={yes};TrustServerCertificate={yes};"_s;
    // The driver that comes with Windows also keeps host and port together in Server.
    QTest::newRow("SQL Server, autenticação do Windows")
        << u"SQL Server"_s << QStringList { u"Server=srv,1444"_s, u"Database=loja"_s, u"OSAuthent=Yes"_s }
        << u"DRIVER={SQL Server};Server={srv,1444};Database={loja};Trusted_Connection={Yes};"_s
            + Identidade();
    QTest::newRow("FreeTDS")
        << u"FreeTDS"_s << QStringList { u"Server=srv,1444"_s, u"Database=loja"_s }
        << u"DRIVER={FreeTDS};Server={srv};Port={1444};Database={loja};TDS_Version={7.4};"_s + DoFreeTds();
    // A driver named in the definition wins over the default, and the text then follows FreeTDS's
    // rules.
    QTest::newRow("ODBCDriver vale mais")
        << u"ODBC Driver 17 for SQL Server"_s << QStringList { u"ODBCDriver=FreeTDS"_s, u"Server=srv"_s }
        << u"DRIVER={FreeTDS};Server={srv};TDS_Version={7.4};"_s + DoFreeTds();
}

void TesteStringOdbc::stringOdbcSqlServerDriverPadrao()
{
    QFETCH(QString, padrao);
    QFETCH(QStringList, linhas);
    QFETCH(QString, esperada);
    const ListaParametros parametros = Parametros(linhas);
    QCOMPARE(::StringOdbcSqlServer(parametros, ::DriverSqlServer(parametros, padrao)), esperada);
}

void TesteStringOdbc::escolherDriverSqlServer_data()
{
    QTest::addColumn<QStringList>("instalados");
    QTest::addColumn<QString>("escolhido");

    // The choice goes by preference, 18 before 17 before "SQL Server", and not by place in the
    // list: here the winner comes last.
    QTest::newRow("os três") << QStringList { u"SQL Server"_s, u"ODBC Driver 17 for SQL Server"_s,
        u"ODBC Driver 18 for SQL Server"_s }
                             << u"ODBC Driver 18 for SQL Server"_s;
    QTest::newRow("17 e o do Windows") << QStringList { u"SQL Server"_s, u"Microsoft Access Driver (*.mdb)"_s,
        u"ODBC Driver 17 for SQL Server"_s }
                                       << u"ODBC Driver 17 for SQL Server"_s;
    // The Native Client is not among the candidates, even though its name begins with "SQL
    // Server".
    QTest::newRow("só o do Windows") << QStringList { u"SQL Server"_s, u"SQL Server Native Client 11.0"_s }
                                     << u"SQL Server"_s;
    // Names match whatever their case, and the answer keeps the spelling of the installed list.
    QTest::newRow("outra caixa") << QStringList { u"SQL Server"_s, u"odbc driver 17 for sql server"_s }
                                 << u"odbc driver 17 for sql server"_s;
    // Apart from case the whole name must match, so the "(x86)" entry does not count as driver 18.
    QTest::newRow("nome parecido não vale") << QStringList { u"ODBC Driver 18 for SQL Server (x86)"_s,
        u"ODBC Driver 17 for SQL Server"_s } << u"ODBC Driver 17 for SQL Server"_s;
    // With no candidate installed the answer is still "SQL Server", so an empty result needs no
    // handling.
    QTest::newRow("nenhum deles") << QStringList { u"FreeTDS"_s, u"SQLite3"_s } << u"SQL Server"_s;
    QTest::newRow("lista vazia") << QStringList() << u"SQL Server"_s;
}

void TesteStringOdbc::escolherDriverSqlServer()
{
    QFETCH(QStringList, instalados);
    QTEST(::EscolherDriverSqlServer(instalados), "escolhido");
}

// The driver manager's own list: FreeTDS is installed on the test machines (under Wine too, whose ODBC
// layer hands over to the host's unixODBC), none of Microsoft's drivers is.
void TesteStringOdbc::driverSqlServerPadrao()
{
    // The rest of this test supposes FreeTDS to be installed; on failure the names found are
    // printed.
    QVERIFY2(
        DriversOdbcInstalados().contains(u"FreeTDS"_s), qPrintable(DriversOdbcInstalados().join(u", "_s)));
    // A definition that names no driver: the text and the time-out speak of the same one.
    const ListaParametros semDriver = Parametros({ u"Server=srv"_s });
    // Called without a default, so the platform's own is used. The same name then goes to both the
    // time-out and the text.
    const QString driver = ::DriverSqlServer(semDriver);
    const uint segundos = ::SegundosPorEsperaOdbc(semDriver, driver);
#ifdef _WIN32
    QCOMPARE(::DriverSqlServerPadrao(), u"SQL Server"_s);
    QVERIFY(::StringOdbcSqlServer(semDriver, driver).startsWith(u"DRIVER={SQL Server};"_s));
    // The default of 15 s goes to a single wait.
    QCOMPARE(segundos, 15u);
#else
    QCOMPARE(::DriverSqlServerPadrao(), u"FreeTDS"_s);
    QVERIFY(::StringOdbcSqlServer(semDriver, driver).startsWith(u"DRIVER={FreeTDS};"_s));
    // FreeTDS waits twice, so each wait gets 15 / 2 = 7 s.
    QCOMPARE(segundos, 7u);
#endif
    // A driver named in the definition is taken as it stands; "Outro" need not be installed.
    QCOMPARE(::DriverSqlServer(Parametros({ u"ODBCDriver=Outro"_s })), u"Outro"_s);
}

void TesteStringOdbc::opcoesOdbc_data()
{
    QTest::addColumn<QStringList>("linhas");
    // An empty text marks a value that must be refused with an exception.
    QTest::addColumn<QString>("esperadas");

    QTest::newRow("padrão") << QStringList()
                            << u"SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3;SQL_ATTR_LOGIN_TIMEOUT=15"_s;
    // Key in whatever case, first line wins: 3 and not 9.
    QTest::newRow("LoginTimeout") << QStringList { u"logintimeout=3"_s, u"LoginTimeout=9"_s }
                                  << u"SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3;SQL_ATTR_LOGIN_TIMEOUT=3"_s;
    // 0 is valid and is passed on as it is, not replaced by the default of 15.
    QTest::newRow("zero espera sem limite")
        << QStringList { u"LoginTimeout=0"_s }
        << u"SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3;SQL_ATTR_LOGIN_TIMEOUT=0"_s;
    // Only plain digits pass, without even a leading space. The last value would add an option of
    // its own, since ";" separates the options.
    for (const QString& invalido :
        { u""_s, u"-1"_s, u"1.5"_s, u" 3"_s, u"3;SQL_ATTR_TRACE=SQL_OPT_TRACE_ON"_s })
        QTest::newRow(qPrintable(u"inválido: "_s + invalido))
            << QStringList { u"LoginTimeout="_s + invalido } << QString();
}

void TesteStringOdbc::opcoesOdbc()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, esperadas);
    if (esperadas.isEmpty())
        QVERIFY_THROWS_EXCEPTION(ErroAplicacao, ::OpcoesOdbc(Parametros(linhas)));
    else
        QCOMPARE(::OpcoesOdbc(Parametros(linhas)), esperadas);
}

void TesteStringOdbc::segundosOdbc_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<uint>("segundos");
    // Empty when the value is accepted; otherwise the exact refusal.
    QTest::addColumn<QString>("mensagem");

    // Each time-out reads only its own key: LoginTimeout=3 leaves QueryTimeout at its default of
    // 15.
    QTest::newRow("padrão") << QStringList { u"LoginTimeout=3"_s } << 15u << QString();
    QTest::newRow("QueryTimeout") << QStringList { u"querytimeout=2"_s, u"QueryTimeout=9"_s } << 2u
                                  << QString();
    QTest::newRow("zero espera sem limite") << QStringList { u"QueryTimeout=0"_s } << 0u << QString();
    // A key that is present but empty is refused; the default applies only when the key is
    // missing.
    QTest::newRow("vazio") << QStringList { u"QueryTimeout="_s } << 0u << u"QueryTimeout inválido: \"\""_s;
    QTest::newRow("unidade") << QStringList { u"QueryTimeout=15s"_s } << 0u
                             << u"QueryTimeout inválido: \"15s\""_s;
    QTest::newRow("negativo") << QStringList { u"QueryTimeout=-1"_s } << 0u
                              << u"QueryTimeout inválido: \"-1\""_s;
}

void TesteStringOdbc::segundosOdbc()
{
    QFETCH(QStringList, linhas);
    QFETCH(uint, segundos);
    QFETCH(QString, mensagem);
    try {
        // In a refused row the call throws before the comparison, so the 0 given there is not
        // checked.
        QCOMPARE(::SegundosOdbc(Parametros(linhas), u"QueryTimeout"_s), segundos);
        // Reached only when nothing was thrown, so a row that expects a refusal fails here.
        QVERIFY2(mensagem.isEmpty(), "aceitou");
    } catch (const ErroAplicacao& erro) {
        // An unexpected refusal fails as well, since its text is compared with an empty one.
        QCOMPARE(erro.Mensagem(), mensagem);
    }
}

void TesteStringOdbc::segundosPorEsperaOdbc_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<uint>("segundos");

    // FreeTDS waits twice (the query, then its cancel): both must fit in QueryTimeout. Microsoft's drivers
    // wait once.
    const QString freeTds = u"FreeTDS"_s;
    // 15 / 2 rounds down to 7, and two waits of 7 s make 14, within the 15.
    QTest::newRow("FreeTDS, 15 s por omissão") << QStringList {} << freeTds << 7u;
    QTest::newRow("FreeTDS, 3 s") << QStringList { u"QueryTimeout=3"_s } << freeTds << 1u;
    QTest::newRow("FreeTDS, 2 s") << QStringList { u"QueryTimeout=2"_s } << freeTds << 1u;
    // 1 / 2 would round down to 0, which means no limit, so the result is kept at 1. The driver's
    // name is recognised in lower case too.
    QTest::newRow("FreeTDS, 1 s") << QStringList { u"QueryTimeout=1"_s } << u"freetds"_s << 1u;
    // No limit stays no limit: the minimum of 1 applies only when a limit was set.
    QTest::newRow("FreeTDS, sem limite") << QStringList { u"QueryTimeout=0"_s } << freeTds << 0u;
    QTest::newRow("driver 18 da Microsoft")
        << QStringList { u"QueryTimeout=15"_s } << u"ODBC Driver 18 for SQL Server"_s << 15u;
    QTest::newRow("driver do próprio Windows, 15 s por omissão") << QStringList {} << u"SQL Server"_s << 15u;
}

void TesteStringOdbc::segundosPorEsperaOdbc()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, driver);
    QTEST(::SegundosPorEsperaOdbc(Parametros(linhas), driver), "segundos");
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TesteStringOdbc)
#include "TesteStringOdbc.moc"
