/*
 * Checks the connection text that StringOdbcPostgres builds from key=value lines, and the exact
 * messages with which it refuses values that the driver or Qt would misread. It compares text only
 * and opens no connection.
 */
#include "comum/Erro.h"
#include "store/ListaParametros.h"
#include "tests/support/DriverPostgres.h"
#include "tests/support/ParametrosTeste.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The connection text of the tests' PostgreSQL: its driver reads braces only around the password, so
// every other value must hold no ";".
class TesteDriverPostgres : public QObject {
    Q_OBJECT

private slots:
    void textoOdbcPostgres_data();
    void textoOdbcPostgres();
    void textoOdbcPostgresRecusas_data();
    void textoOdbcPostgresRecusas();
};

void TesteDriverPostgres::textoOdbcPostgres_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("esperada");

    // The port after the comma becomes its own attribute. Inside the password's braces a closing
    // brace is doubled, so S{e}n;h=a becomes {S{e}}n;h=a}, while OSAuthent and MARS leave nothing
    // in the text.
    QTest::newRow("PostgreSQL") << QStringList {
        u"ODBCDriver=PostgreSQL Unicode"_s, u"Server=127.0.0.1,5433"_s, u"Database=loja"_s,
        u"User_name=postgres"_s, u"Password=S{e}n;h=a"_s, u"OSAuthent=Yes"_s, u"MARS=Yes"_s
    } << u"DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=5433;Database=loja;UID=postgres;PWD={S{e}}n;h=a};"_s;
    // With no ODBCDriver line the PostgreSQL driver is named anyway, and neither DriverID line
    // shows.
    QTest::newRow("definição dos testes, com o que a estação acrescenta") << QStringList {
        u"DriverID=PG"_s, u"Server=localhost"_s, u"Database=loja"_s, u"DriverID=MSSQL"_s, u"MARS=Yes"_s
    } << u"DRIVER={PostgreSQL Unicode};Server=localhost;Database=loja;"_s;
}

void TesteDriverPostgres::textoOdbcPostgres()
{
    QFETCH(QStringList, linhas);
    QTEST(::StringOdbcPostgres(Parametros(linhas)), "esperada");
}

void TesteDriverPostgres::textoOdbcPostgresRecusas_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("mensagem");

    // Outside braces the ";" would end the value at "a" and start another attribute with "b".
    QTest::newRow("; fora da senha no PostgreSQL") << QStringList {
        u"ODBCDriver=PostgreSQL Unicode"_s, u"Database=a;b"_s
    } << u"O valor de Database contém \";\" ou começa com \"{\", que o driver PostgreSQL Unicode não aceita"_s;
    QTest::newRow("{ no começo do usuário") << QStringList {
        u"User_name={u}"_s
    } << u"O valor de User_name contém \";\" ou começa com \"{\", que o driver PostgreSQL Unicode não aceita"_s;
    // Found whatever its case, and refused even though the password is written in braces.
    QTest::newRow("senha com .dsn") << QStringList {
        u"Password=minha.DSN"_s
    } << u"A senha do banco de dados contém \".dsn\", que o Qt toma pelo nome de um arquivo DSN"_s;
}

void TesteDriverPostgres::textoOdbcPostgresRecusas()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, mensagem);
    try {
        const QString texto = ::StringOdbcPostgres(Parametros(linhas));
        QFAIL(qPrintable(u"aceitou: "_s + texto));
    } catch (const ErroAplicacao& erro) {
        // The whole message is compared, so it must also name the right parameter.
        QCOMPARE(erro.Mensagem(), mensagem);
    }
}

QTEST_GUILESS_MAIN(TesteDriverPostgres)
#include "TesteDriverPostgres.moc"
