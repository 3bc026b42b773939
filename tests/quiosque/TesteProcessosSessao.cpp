/*
 * Checks three functions that work on plain values, so no real process, /proc or systemd socket is
 * needed. LerLinhaStat turns a line of text into a ProcessoLido, ProcessosDaSessao picks from a
 * list of those the ones beneath a given pid, and AvisoRepassado filters a notification line by
 * line. The tables concentrate on input that a simpler parser or filter would get wrong.
 */
#include "quiosque/ProcessosSessao.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::vector<pid_t>)

// The kiosk session's supervisor on plain data: the /proc lines it reads, the processes it ends, and the
// notifications it passes on to systemd.
class TesteProcessosSessao : public QObject {
    Q_OBJECT

private slots:
    void linhaStat_data();
    void linhaStat();
    void linhaStatIlegivel_data();
    void linhaStatIlegivel();
    void processosDaSessao();
    void avisoRepassado_data();
    void avisoRepassado();
};

void TesteProcessosSessao::linhaStat_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<char>("estado");
    QTest::addColumn<int>("pai");
    QTest::newRow("simples") << "1234 (sway) S 1200 1234 1234 0 -1" << 1234 << "sway" << 'S' << 1200;
    // Only the outer pair of parentheses is taken off. The helper's name keeps its own pair, as in
    // the "(sd-pam)" entry that processosDaSessao leaves out.
    QTest::newRow("PAM de systemd") << "77 ((sd-pam)) S 1 77 77 0" << 77 << "(sd-pam)" << 'S' << 1;
    // The name runs from the first opening parenthesis to the last closing one. Stopping at the
    // first closing one would give the name "a" and take the state from inside the name.
    QTest::newRow("espaços e parênteses") << "9 (a) b (c) T 8 9" << 9 << "a) b (c" << 'T' << 8;
    QTest::newRow("terminado") << "10 (vitrix) Z 9 10" << 10 << "vitrix" << 'Z' << 9;
}

void TesteProcessosSessao::linhaStat()
{
    QFETCH(QString, linha);
    ProcessoLido processo;
    QVERIFY(LerLinhaStat(linha.toStdString(), processo));
    QTEST(int(processo.Pid), "pid");
    QTEST(QString::fromStdString(processo.Nome), "nome");
    QTEST(processo.Estado, "estado");
    QTEST(int(processo.Pai), "pai");
}

void TesteProcessosSessao::linhaStatIlegivel_data()
{
    QTest::addColumn<QString>("linha");
    QTest::newRow("vazia") << "";
    QTest::newRow("sem nome") << "12 S 1";
    // The state is there but the parent is not; without a parent the process could not be placed
    // in the tree, so the line is refused.
    QTest::newRow("sem pai") << "12 (sway) S";
    QTest::newRow("pid não numérico") << "x (sway) S 1";
}

void TesteProcessosSessao::linhaStatIlegivel()
{
    QFETCH(QString, linha);
    ProcessoLido processo;
    QVERIFY(!LerLinhaStat(linha.toStdString(), processo));
}

// 100 is the supervisor: its session is everything beneath it, however deep, but not systemd's PAM helper
// (its child too), nor processes already ended, nor anything outside.
void TesteProcessosSessao::processosDaSessao()
{
    const std::vector<ProcessoLido> processos {
        { 1, 0, "systemd", 'S' },
        { 100, 1, "vitrix-sessao", 'S' },
        { 101, 100, "(sd-pam)", 'S' },
        { 102, 100, "sway", 'S' },
        { 103, 102, "vitrix-quiosque", 'S' },
        { 104, 103, "vitrix", 'T' },
        { 105, 100, "sleep", 'S' }, // left by its parent, now the supervisor's
        { 106, 103, "vitrix", 'Z' },
        { 200, 1, "getty", 'S' },
        { 201, 200, "login", 'S' },
    };
    // From 100 the search reaches 102 and 105, then 103 through 102, then 104 through 103. 101 and
    // 106 are beneath it too, but drop out as the PAM helper and as already ended (Z); a stopped
    // process (T) such as 104 stays.
    auto sessao = ProcessosDaSessao(100, processos);
    // Sorted so that the check does not depend on the order in which the processes are found.
    std::sort(sessao.begin(), sessao.end());
    QCOMPARE(sessao, (std::vector<pid_t> { 102, 103, 104, 105 }));
    // A process with nothing beneath it gives an empty list: the starting pid itself is not part
    // of its session.
    QCOMPARE(ProcessosDaSessao(104, processos), std::vector<pid_t> {});
}

void TesteProcessosSessao::avisoRepassado_data()
{
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("repassado");
    QTest::newRow("pronto") << "READY=1"
                            << "READY=1";
    QTest::newRow("pronto e pulso") << "READY=1\nWATCHDOG=1"
                                    << "READY=1\nWATCHDOG=1";
    // Kept lines are joined with line feeds between them and none at the end.
    QTest::newRow("quebra final") << "WATCHDOG=1\n"
                                  << "WATCHDOG=1";
    QTest::newRow("estado") << "STATUS=Aguardando o banco"
                            << "STATUS=Aguardando o banco";
    // Lines are judged one by one, so a refused one does not take the rest with it. MAINPID would
    // tell systemd to follow another process as the service's main one.
    QTest::newRow("outro processo principal") << "MAINPID=1\nREADY=1"
                                              << "READY=1";
    QTest::newRow("descritores") << "FDSTORE=1"
                                 << "";
    // The value counts as well as the name: WATCHDOG=1 is a sign of life, whereas trigger asks
    // systemd to act as if the watchdog had run out.
    QTest::newRow("fim do vigia pedido") << "WATCHDOG=trigger"
                                         << "";
    // The whole line must match, so neither a longer value nor a longer name gets through.
    QTest::newRow("parecido") << "READY=10\nXWATCHDOG=1"
                              << "";
    QTest::newRow("vazio") << ""
                           << "";
}

void TesteProcessosSessao::avisoRepassado()
{
    QFETCH(QString, aviso);
    QTEST(QString::fromStdString(AvisoRepassado(aviso.toStdString())), "repassado");
}

QTEST_GUILESS_MAIN(TesteProcessosSessao)
#include "TesteProcessosSessao.moc"
