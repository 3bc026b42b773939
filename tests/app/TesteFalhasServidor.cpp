#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"

using namespace Qt::StringLiterals;

// The station against a SQL Server that fails, through Qt's ODBC driver and FreeTDS.
class TesteFalhasServidor : public QObject {
    Q_OBJECT

private slots:
    void senhaNaCaixa_data();
    void senhaNaCaixa();
};

// Short and common passwords occur inside the driver's own words; the box shows those words intact.
void TesteFalhasServidor::senhaNaCaixa_data()
{
    QTest::addColumn<QString>("senha");
    for (const QString& senha : { u"a"_s, u"sql"_s, u"connect"_s, u"vitrix"_s, u"e"_s })
        QTest::newRow(qPrintable(senha)) << senha;
}

void TesteFalhasServidor::senhaNaCaixa()
{
    QFETCH(QString, senha);
    JanelaTeste janela;
    // Port 1 of the loopback is closed: FreeTDS is refused at once.
    janela.Configurar({ u"DriverID=MSSQL"_s, u"Server=127.0.0.1,1"_s, u"Database=loja"_s, u"User_name=vitrix"_s,
        u"Password="_s + senha, u"LoginTimeout=2"_s });
    QVERIFY(!janela.Iniciar());
    QCOMPARE(janela.Dialogos.ErrosFatais,
        QStringList { u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist "
                      "[FreeTDS][SQL Server]Unable to connect to data source"_s });
}

VITRIX_TESTE_MAIN(TesteFalhasServidor)
#include "TesteFalhasServidor.moc"
