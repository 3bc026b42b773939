#include "app/Temporizador.h"
#include "app/VigiaServico.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"
#include "tests/support/SoqueteAvisos.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "STATUS=<state> desde <epoch s>", a line of a notification: the state, if its time lies in [de, ate].
QString EstadoAvisado(const QByteArray& aviso, qint64 de, qint64 ate)
{
    static const QRegularExpression linha(QStringLiteral("(?:^|\n)STATUS=(\\w+) desde (\\d+)(?:\n|$)"));
    const QRegularExpressionMatch achado = linha.match(QString::fromUtf8(aviso));
    if (!achado.hasMatch())
        return QStringLiteral("(no status in \"%1\")").arg(QString::fromUtf8(aviso));
    const qint64 desde = achado.captured(2).toLongLong();
    if (desde < de || desde > ate)
        return QStringLiteral("(%1 not in %2..%3)").arg(desde).arg(de).arg(ate);
    return achado.captured(1);
}

} // namespace

// The station's readiness and watchdog pings, and what takes its screen, read from a socket of the test's
// own.
class TesteVigia : public QObject {
    Q_OBJECT

private slots:
    void prontoEDepoisPulsos();
    void pulsosParamComOLaco();
    void semWatchdogSoPronto();
    void estadoDaTela_data();
    void estadoDaTela();
};

void TesteVigia::prontoEDepoisPulsos()
{
    SoqueteAvisos soquete(false, "200000");
    QVERIFY(soquete.Pronto());
    VigiaServico vigia;
    const qint64 antes = QDateTime::currentSecsSinceEpoch();
    vigia.Iniciar();
    // The first ping with readiness and the waiting screen, then from the event loop, every 100 ms.
    const QByteArray pronto = soquete.Receber(1000);
    QVERIFY2(pronto.startsWith("READY=1\nWATCHDOG=1\nSTATUS="), pronto.constData());
    QCOMPARE(EstadoAvisado(pronto, antes, QDateTime::currentSecsSinceEpoch()), QStringLiteral("espera"));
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
    QVERIFY(soquete.Receber(1000).startsWith("READY=1\nWATCHDOG=1\nSTATUS=espera desde "));
    QCOMPARE(soquete.Receber(400), QByteArray());
}

void TesteVigia::semWatchdogSoPronto()
{
    SoqueteAvisos soquete;
    VigiaServico vigia;
    vigia.Iniciar();
    QVERIFY(soquete.Receber(1000).startsWith("READY=1\nSTATUS=espera desde "));
    QTest::qWait(300);
    QCOMPARE(soquete.Receber(0), QByteArray());
}

void TesteVigia::estadoDaTela_data()
{
    // Actions: "s:<code>" scans a code, "msg" and "passe" tick the timers, "del" releases Delete. Sent:
    // the states of the status lines, in order. The updater counts a customer gone only from "espera".
    QTest::addColumn<QStringList>("acoes");
    QTest::addColumn<QStringList>("avisos");
    const QString achado = QStringLiteral("s:7891234567895");
    const QString ausente = QStringLiteral("s:555");
    QTest::newRow("a list, one status for its first row")
        << QStringList { achado, achado, achado } << QStringList { "lista" };
    QTest::newRow("the idle time clears the list")
        << QStringList { achado, "passe" } << QStringList { "lista", "espera" };
    QTest::newRow("Delete clears the list")
        << QStringList { achado, "del" } << QStringList { "lista", "espera" };
    QTest::newRow("a message on the waiting screen is not idle")
        << QStringList { ausente, "msg" } << QStringList { "mensagem" };
    QTest::newRow("each message on the waiting screen again")
        << QStringList { ausente, ausente } << QStringList { "mensagem", "mensagem" };
    QTest::newRow("back to waiting only once the idle time passes after a message")
        << QStringList { ausente, "msg", "passe" } << QStringList { "mensagem", "espera" };
    QTest::newRow("a message over the list keeps the list's")
        << QStringList { achado, ausente, "msg" } << QStringList { "lista" };
    QTest::newRow("a list after a message") << QStringList { ausente, achado, "passe", achado }
                                            << QStringList { "mensagem", "lista", "espera", "lista" };
}

void TesteVigia::estadoDaTela()
{
    QFETCH(QStringList, acoes);
    SoqueteAvisos soquete;
    QVERIFY(soquete.Pronto());
    JanelaTeste janela;
    janela.CriarLoja(
        { { QStringLiteral("7891234567895"), QStringLiteral("Arroz"), QStringLiteral("25.9000") } });
    janela.Configurar("SomenteCodigoBarras=0\r\n");
    QVERIFY(janela.Abrir());
    while (!soquete.Receber(0).isEmpty()) { }
    VisaoJanela& tela = *janela;
    const qint64 antes = QDateTime::currentSecsSinceEpoch();
    for (const QString& acao : acoes) {
        if (acao.startsWith(QLatin1String("s:")))
            janela.Escanear(acao.mid(2));
        else if (acao == QLatin1String("msg"))
            tela.TimerMensagem->timeout({});
        else if (acao == QLatin1String("passe"))
            tela.TimerPasse->timeout({});
        else if (acao == QLatin1String("del"))
            janela.Tecla(Qt::Key_Delete, QStringLiteral("\x7f"));
    }
    const qint64 depois = QDateTime::currentSecsSinceEpoch();
    QStringList avisos;
    for (QByteArray aviso; !(aviso = soquete.Receber(0)).isEmpty();)
        avisos << EstadoAvisado(aviso, antes, depois);
    QTEST(avisos, "avisos");
}

VITRIX_TESTE_MAIN(TesteVigia)
#include "TesteVigia.moc"
