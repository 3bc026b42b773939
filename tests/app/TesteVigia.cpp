#include "app/VigiaServico.h"
#include "tests/support/SoqueteAvisos.h"

#include <QtTest>

// The station's readiness and watchdog pings, read from a socket of the test's own.
class TesteVigia : public QObject {
    Q_OBJECT

private slots:
    void prontoEDepoisPulsos();
    void pulsosParamComOLaco();
    void semWatchdogSoPronto();
};

void TesteVigia::prontoEDepoisPulsos()
{
    SoqueteAvisos soquete(false, "200000");
    QVERIFY(soquete.Pronto());
    VigiaServico vigia;
    vigia.Iniciar();
    // The first ping with readiness, then from the event loop, every 100 ms.
    QCOMPARE(soquete.Receber(1000), QByteArray("READY=1\nWATCHDOG=1"));
    QTest::qWait(450);
    int pulsos = 0;
    while (soquete.Receber(0) == "WATCHDOG=1")
        ++pulsos;
    QVERIFY2(pulsos >= 2, qPrintable(QString::number(pulsos)));
}

// A loop that does not run (a hung station) sends nothing.
void TesteVigia::pulsosParamComOLaco()
{
    SoqueteAvisos soquete(false, "200000");
    VigiaServico vigia;
    vigia.Iniciar();
    QCOMPARE(soquete.Receber(1000), QByteArray("READY=1\nWATCHDOG=1"));
    QCOMPARE(soquete.Receber(400), QByteArray());
}

void TesteVigia::semWatchdogSoPronto()
{
    SoqueteAvisos soquete;
    VigiaServico vigia;
    vigia.Iniciar();
    QCOMPARE(soquete.Receber(1000), QByteArray("READY=1"));
    QTest::qWait(300);
    QCOMPARE(soquete.Receber(0), QByteArray());
}

QTEST_GUILESS_MAIN(TesteVigia)
#include "TesteVigia.moc"
