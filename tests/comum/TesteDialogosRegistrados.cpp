/*
 * Wraps a scripted set of dialog boxes in the logging dialogs and checks both sides of each call:
 * what the inner boxes received and what the callback was given to log. Errors, fatal errors and
 * text prompts go through the wrapper, which passes them on and hands over one line. In that line
 * broken text is joined with slashes, and passwords and stored secrets become asterisks.
 */
#include "comum/DialogosRegistrados.h"
#include "comum/Segredos.h"
#include "tests/support/DialogosRoteirizados.h"

#include <QtTest>

// Every box the station shows reaches the log as one line, and no password ever does.
class TesteDialogosRegistrados : public QObject {
    Q_OBJECT

private slots:
    void linhas_data();
    void linhas();
    void caixaContinuaIgual();
    void pedidoSemValorDigitado();
};

void TesteDialogosRegistrados::linhas_data()
{
    QTest::addColumn<bool>("fatal");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("linha");

    // Two carriage returns in a row give one separator, so the empty line before the detail leaves
    // no empty piece.
    QTest::newRow("detalhe na sua linha")
        << false << QStringLiteral("Falha ao conectar\r\r[FreeTDS] Unable to connect")
        << QStringLiteral("Error: Falha ao conectar / [FreeTDS] Unable to connect");
    QTest::newRow("fatal")
        << true << QStringLiteral("Unable to read /etc/xdg/VELMOR/velmor.ini: Permission denied")
        << QStringLiteral("Application Error: Unable to read /etc/xdg/VELMOR/velmor.ini: Permission denied");
    QTest::newRow("quebras de linha")
        << false << QStringLiteral("um\ndois\r\ntrês") << QStringLiteral("Error: um / dois / três");
    QTest::newRow("texto de conexão")
        << true << QStringLiteral("Driver={FreeTDS};Server=srv;UID=caixa;PWD=abc;Database=loja")
        << QStringLiteral("Application Error: Driver={FreeTDS};Server=srv;UID=caixa;PWD=***;Database=loja");
    // The braces enclose the semicolon, so a mask that stopped there would leave b} in the log.
    // The c after the closing brace is outside the value and stays.
    QTest::newRow("senha entre chaves") << false << QStringLiteral("Password={a;b}c;Server=x")
                                        << QStringLiteral("Error: Password=***c;Server=x");
    // No key name marks this secret. It is masked because linhas() registers it first, while
    // s3nh@, never registered, stays readable.
    QTest::newRow("senha guardada dentro da mensagem")
        << false << QStringLiteral("Login failed: s3nh@ Kept-Secreta rejected")
        << QStringLiteral("Error: Login failed: s3nh@ *** rejected");
}

void TesteDialogosRegistrados::linhas()
{
    QFETCH(bool, fatal);
    QFETCH(QString, mensagem);
    QFETCH(QString, linha);
    GuardarSegredo(QStringLiteral("Kept-Secreta"));
    DialogosRoteirizados caixas;
    QStringList registro;
    DialogosRegistrados dialogos(caixas, [&](const QString& escrita) { registro.append(escrita); });
    if (fatal)
        dialogos.MostrarErroFatal(mensagem);
    else
        dialogos.MostrarErro(mensagem);
    QCOMPARE(registro, QStringList { linha });
}

// The box itself shows the text untouched; only the log line is made safe.
void TesteDialogosRegistrados::caixaContinuaIgual()
{
    DialogosRoteirizados caixas;
    QStringList registro;
    DialogosRegistrados dialogos(caixas, [&](const QString& escrita) { registro.append(escrita); });
    dialogos.MostrarErro(QStringLiteral("A\r\rB"));
    dialogos.MostrarErroFatal(QStringLiteral("C"));
    QCOMPARE(caixas.Erros, QStringList { QStringLiteral("A\r\rB") });
    QCOMPARE(caixas.ErrosFatais, QStringList { QStringLiteral("C") });
    QCOMPARE(
        registro, QStringList({ QStringLiteral("Error: A / B"), QStringLiteral("Application Error: C") }));
}

void TesteDialogosRegistrados::pedidoSemValorDigitado()
{
    DialogosRoteirizados caixas;
    caixas.RespostasTexto.enqueue({ true, QStringLiteral("gerente123") });
    QStringList registro;
    DialogosRegistrados dialogos(caixas, [&](const QString& escrita) { registro.append(escrita); });
    QString valor;
    // The answer must reach the caller through valor and be absent from the log. The control
    // character ahead of the prompt is left out of the line too.
    QVERIFY(
        dialogos.PedirTexto(QStringLiteral("Logotipo"), QString(QChar(1)) + QStringLiteral("Senha"), valor));
    QCOMPARE(valor, QStringLiteral("gerente123"));
    QCOMPARE(registro, QStringList { QStringLiteral("Prompt: Logotipo: Senha") });
}

QTEST_GUILESS_MAIN(TesteDialogosRegistrados)
#include "TesteDialogosRegistrados.moc"
