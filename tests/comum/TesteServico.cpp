/*
 * Checks the notification sender and the watchdog interval, both of which depend on environment
 * variables that each test arranges before the call. Messages are read back from a local socket,
 * and the sender's result tells whether one went out.
 */
#include "comum/Servico.h"
#include "tests/support/SoqueteAvisos.h"

#include <QtTest>

// The service manager's notification protocol, against a socket of the test's own.
class TesteServico : public QObject {
    Q_OBJECT

private slots:
    void avisoChegaAoSoquete_data();
    void avisoChegaAoSoquete();
    void semSoqueteNadaEnviado();
    void intervaloVigia_data();
    void intervaloVigia();
};

void TesteServico::avisoChegaAoSoquete_data()
{
    QTest::addColumn<bool>("abstrato");
    QTest::newRow("caminho") << false;
    QTest::newRow("nome abstrato") << true;
}

void TesteServico::avisoChegaAoSoquete()
{
    QFETCH(bool, abstrato);
    SoqueteAvisos soquete(abstrato);
    QVERIFY(soquete.Pronto());
    // Both are sent before either is read, so the socket must keep them apart and in order.
    QVERIFY(AvisarServico("READY=1"));
    QVERIFY(AvisarServico("WATCHDOG=1"));
    QCOMPARE(soquete.Receber(1000), QByteArray("READY=1"));
    QCOMPARE(soquete.Receber(1000), QByteArray("WATCHDOG=1"));
}

void TesteServico::semSoqueteNadaEnviado()
{
    qunsetenv("NOTIFY_SOCKET");
    QVERIFY(!AvisarServico("READY=1"));
    // Neither a relative name nor one too long for a socket address is taken.
    qputenv("NOTIFY_SOCKET", "notify");
    QVERIFY(!AvisarServico("READY=1"));
    // The slash and 200 letters make 201 bytes, while a Linux socket address holds 108.
    qputenv("NOTIFY_SOCKET", "/" + QByteArray(200, 'x'));
    QVERIFY(!AvisarServico("READY=1"));
    // The environment outlives the test function, so the unusable name must not reach the tests
    // that follow.
    qunsetenv("NOTIFY_SOCKET");
}

void TesteServico::intervaloVigia_data()
{
    QTest::addColumn<bool>("soquete");
    QTest::addColumn<QByteArray>("watchdogUsec");
    QTest::addColumn<int>("intervalo");
    // Half the period, in milliseconds: 60000000 microseconds are 60000 ms, which gives 30000.
    QTest::newRow("60 s") << true << QByteArray("60000000") << 30000;
    QTest::newRow("1 s") << true << QByteArray("1000000") << 500;
    // Half a microsecond would round down to 0, which means no watchdog, so the result is raised
    // to 1.
    QTest::newRow("menos de um milissegundo") << true << QByteArray("1") << 1;
    QTest::newRow("sem vigia") << true << QByteArray() << 0;
    QTest::newRow("zero") << true << QByteArray("0") << 0;
    QTest::newRow("não é número") << true << QByteArray("60s") << 0;
    QTest::newRow("sem soquete") << false << QByteArray("60000000") << 0;
}

void TesteServico::intervaloVigia()
{
    QFETCH(bool, soquete);
    QFETCH(QByteArray, watchdogUsec);
    QFETCH(int, intervalo);
    SoqueteAvisos avisos(false, watchdogUsec);
    if (!soquete)
        qunsetenv("NOTIFY_SOCKET");
    QCOMPARE(IntervaloVigiaMs(), intervalo);
}

QTEST_GUILESS_MAIN(TesteServico)
#include "TesteServico.moc"
