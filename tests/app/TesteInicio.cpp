/*
 * Drives the main window through JanelaTeste and checks start-up from creation to first display,
 * the ways it is refused or fails, the proportional layout and the two steps of Escape. A test
 * writes the store and the configuration first, then calls Criar, which stops after the creation
 * handlers, or Abrir, which goes on to show and activate the window and returns whether that
 * worked. Messages land in the scripted Dialogos, with ordinary and fatal errors in separate
 * lists, so a test can tell which path was taken. Slots ending in _data supply the rows for the
 * slot of the same name.
 */
#include "app/GradePrecos.h"
#include "app/Temporizador.h"
#include "comum/Erro.h"
#include "tests/support/ComoOutroUsuario.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QWindow>

namespace {

// Compared as a whole with the message shown, so a change of wording in the program must be
// repeated here.
const QString Recusa = QStringLiteral(
    "Para usar este aplicativo, é necessário ter o software ZELVO 6.0 instalado nesse computador.");

// Records each time the window is shown by the program (not by the window system), with how many
// error boxes had been shown by then.
class GravadorExibicao : public QObject {
public:
    // Keeps only a reference to the dialogs, so they must outlive the recorder; the tests declare
    // it after the JanelaTeste that owns them.
    GravadorExibicao(QWidget& janela, const DialogosRoteirizados& dialogos)
        : m_Dialogos(dialogos)
    {
        janela.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && !evento->spontaneous())
            CaixasAoExibir.append(m_Dialogos.Erros.size());
        // False lets the event go on to the window, so its own show handling still runs.
        return false;
    }
    // One entry per show, holding the error count at that moment: { 0 } means shown once, before
    // any box.
    QList<qsizetype> CaixasAoExibir;

private:
    const DialogosRoteirizados& m_Dialogos;
};

} // namespace

// Start-up order, the configuration check, the fatal start-up error, the layout and Escape.
class TesteInicio : public QObject {
    Q_OBJECT

private slots:
    void ordemDosHandlers();
    void semConfiguracaoRecusa();
    void esperaDefineIntervalo_data();
    void esperaDefineIntervalo();
    void falhaAoConectarEhFatal_data();
    void falhaAoConectarEhFatal();
    void configuracaoIlegivelEhFatal_data();
    void configuracaoIlegivelEhFatal();
    void proporcoes_data();
    void proporcoes();
    void larguras_data();
    void larguras();
    void ajustarTelaNaJanela();
    void escapeSaiDaTelaCheiaEDepoisFecha();
    void erroEmHandlerVaiParaCaixa();
};

// Uses Espera=30 as a marker: the interval is still 10000 ms after creation and becomes 30000 ms
// once the activation has run.
void TesteInicio::ordemDosHandlers()
{
    JanelaTeste janela;
    janela.CriarLoja({});
    // A missing logo file shows a box during the activation; the activation must not run again after it.
    janela.Configurar("Logotipo=/nao/existe.png\r\nEspera=30\r\n");
    // Created apart from Abrir so that the state between creation and activation can be examined.
    janela.Criar();
    // Creation ran FormCreate, then FormResize at the design height; nothing of the activation yet.
    QCOMPARE(janela->GridPrecos->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The design height of 647 divided by 1.7 gives 380.5882.
    QVERIFY(qAbs(janela->AlturaPainelBaixo() - 380.5882f) < 0.001f);
    QCOMPARE(janela->TimerPasse->interval(), 10000);
    QVERIFY(janela.Dialogos.Erros.isEmpty());
    QVERIFY(!janela.Janela->isVisible());

    // Installed after creation and before Abrir, so the first show is already counted.
    GravadorExibicao exibicoes(*janela.Janela, janela.Dialogos);
    QVERIFY(janela.Abrir());
    // Activates again, once by a direct call and once by the event Qt sends on a change of
    // activation. A second run would try the missing logo again and make two errors of the one
    // expected below.
    janela.Janela->Ativar();
    QEvent ativacao(QEvent::ActivationChange);
    QCoreApplication::sendEvent(janela.Janela.get(), &ativacao);

    // FormShow once, before FormActivate's box; FormActivate once, and last.
    QCOMPARE(exibicoes.CaixasAoExibir, QList<qsizetype> { 0 });
    QCOMPARE(janela.Dialogos.Erros.size(), 1);
    QCOMPARE(janela->TimerPasse->interval(), 30000);
    QVERIFY(janela.Janela->isFullScreen());
    QCOMPARE(janela.Janela->geometry(), janela.Janela->screen()->geometry());
    // Nothing has been scanned, so there is neither a list to clear nor a message to end.
    QVERIFY(!janela->TimerPasse->Ligado());
    QVERIFY(!janela->TimerMensagem->Ligado());
    QCOMPARE(janela->LabelPasseProduto->text(), QStringLiteral("Passe o produto"));
    QCOMPARE(janela.Janela->windowTitle(), QStringLiteral("Vitrix de preço"));
}

// Configurar is not called, so the window finds no configuration. The refusal is an ordinary
// error, not a fatal one, and Abrir returns false.
void TesteInicio::semConfiguracaoRecusa()
{
    JanelaTeste janela;
    janela.Criar();
    GravadorExibicao exibicoes(*janela.Janela, janela.Dialogos);
    QVERIFY(!janela.Abrir());
    QCOMPARE(janela.Dialogos.Erros, QStringList { Recusa });
    QVERIFY(janela.Dialogos.ErrosFatais.isEmpty());
    // Only FormCreate ran: no layout, never shown.
    QCOMPARE(janela->AlturaPainelBaixo(), 0.0f);
    QVERIFY(exibicoes.CaixasAoExibir.isEmpty());
    QVERIFY(!janela.Janela->isVisible());

    // A directory by the file's name is not a configuration file.
    QVERIFY(QDir().mkpath(janela.Pasta.Arquivo()));
    TfrmInicial outra(janela.Dialogos);
    QVERIFY(!outra.ConfiguracaoEncontrada());
}

// Espera is in seconds and the interval in milliseconds. A missing, zero, negative or non-numeric
// value falls back to 10 seconds.
void TesteInicio::esperaDefineIntervalo_data()
{
    QTest::addColumn<QByteArray>("linha");
    QTest::addColumn<int>("intervalo");
    QTest::newRow("ausente") << QByteArray() << 10000;
    QTest::newRow("zero") << QByteArray("Espera=0\r\n") << 10000;
    QTest::newRow("negativo") << QByteArray("Espera=-5\r\n") << 10000;
    QTest::newRow("não é número") << QByteArray("Espera=10s\r\n") << 10000;
    QTest::newRow("trinta") << QByteArray("Espera=30\r\n") << 30000;
    // 0x1E is 30, and the key is found in lower case too.
    QTest::newRow("hexadecimal") << QByteArray("espera=0x1E\r\n") << 30000;
    // 2147483647 seconds times 1000 does not fit an int, so the interval stops at the largest int
    // instead of wrapping to a negative one.
    QTest::newRow("além do temporizador")
        << QByteArray("Espera=2147483647\r\n") << std::numeric_limits<int>::max();
}

void TesteInicio::esperaDefineIntervalo()
{
    QFETCH(QByteArray, linha);
    JanelaTeste janela;
    janela.CriarLoja({});
    janela.Configurar(linha);
    QVERIFY(janela.Abrir());
    QTEST(janela->TimerPasse->interval(), "intervalo");
    QVERIFY(!janela->TimerPasse->Ligado());
}

// The column trecho is a piece the fatal message must contain. An empty one is contained in any
// text, so that row only asks for a message that is not empty.
void TesteInicio::falhaAoConectarEhFatal_data()
{
    QTest::addColumn<QByteArray>("conexoes");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("sem a definição") << QByteArray("[OUTRA]\r\nDriverID=SQLite\r\n")
                                     << QStringLiteral("TESTE");
    QTest::newRow("arquivo da loja ausente")
        << QByteArray("[TESTE]\r\nDriverID=SQLite\r\nDatabase=/nao/existe.db\r\n") << QString();
    QTest::newRow("driver desconhecido")
        << QByteArray("[TESTE]\r\nDriverID=Oracle\r\n") << QStringLiteral("Oracle");
}

void TesteInicio::falhaAoConectarEhFatal()
{
    QFETCH(QByteArray, conexoes);
    QFETCH(QString, trecho);
    JanelaTeste janela;
    // The missing logo is a probe: had start-up gone on after the failed connection, it would have
    // left an ordinary error.
    janela.Configurar("Logotipo=/nao/existe.png\r\n");
    QFile definicoes(janela.Pasta.Pasta() + QStringLiteral("/conexoes.ini"));
    // Truncate discards what the file held, so only the row's definitions remain.
    QVERIFY(definicoes.open(QIODevice::WriteOnly | QIODevice::Truncate));
    definicoes.write(conexoes);
    // Closing flushes the text to disk before Abrir reads it.
    definicoes.close();

    QVERIFY(!janela.Abrir());
    QCOMPARE(janela.Dialogos.ErrosFatais.size(), 1);
    QVERIFY(!janela.Dialogos.ErrosFatais.first().isEmpty());
    QVERIFY(janela.Dialogos.ErrosFatais.first().contains(trecho));
    // The logo step never ran: no logo message, the logo area untouched.
    QVERIFY(janela.Dialogos.Erros.isEmpty());
    QVERIFY(!janela->PainelSuperior->isHidden());
}

// With pasta true the file is replaced by a folder of the same name. An empty motivo leaves the
// system's reason open, requiring only that one follows the path.
void TesteInicio::configuracaoIlegivelEhFatal_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("pasta");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("velmor.ini ilegível")
        << QStringLiteral("velmor.ini") << false << QStringLiteral("Permission denied");
    QTest::newRow("conexoes.ini ilegível")
        << QStringLiteral("conexoes.ini") << false << QStringLiteral("Permission denied");
    QTest::newRow("conexoes.ini é uma pasta") << QStringLiteral("conexoes.ini") << true << QString();
}

// The kiosk user may find the files but not read them (root:root 0600). Root reads any file whatever its
// mode, so the test reads as the user nobody meanwhile.
void TesteInicio::configuracaoIlegivelEhFatal()
{
#ifdef _WIN32
    QSKIP("the kiosk's files are made unreadable with POSIX modes and users");
#else
    QFETCH(QString, arquivo);
    QFETCH(bool, pasta);
    QFETCH(QString, motivo);
    JanelaTeste janela;
    janela.Configurar(QStringList { QStringLiteral("DriverID=SQLite") });
    const QString caminho = janela.Pasta.Pasta() + u'/' + arquivo;
    // Both files are first made readable to others, so only the one changed below can cause the
    // failure.
    const QFile::Permissions legivel = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(janela.Pasta.Arquivo(), legivel));
    QVERIFY(QFile::setPermissions(janela.Pasta.Pasta() + QStringLiteral("/conexoes.ini"), legivel));
    if (pasta) {
        // mkdir fails on a path that exists, so the file has to go first.
        QVERIFY(QFile::remove(caminho));
        QVERIFY(QDir().mkdir(caminho));
    } else {
        QVERIFY(QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner));
    }
    janela.Criar();
    bool aberta = true;
    {
        // The folders stay open to others, as a store's are to the kiosk user.
        for (QDir acima(janela.Pasta.Pasta()); acima.path() != QDir::tempPath(); acima.cdUp())
            QFile::setPermissions(acima.path(), QFile::permissions(acima.path()) | QFile::ExeOther);
        // Lives only to the end of this block, so the checks and the clean-up run as the original
        // user again.
        ComoOutroUsuario outro;
        aberta = janela.Abrir();
    }

    QVERIFY(!aberta);
    QCOMPARE(janela.Dialogos.ErrosFatais.size(), 1);
    const QString mensagem = janela.Dialogos.ErrosFatais.first();
    const QString inicio = QStringLiteral("Unable to read ") + caminho + QStringLiteral(": ");
    QVERIFY2(mensagem.startsWith(inicio), qPrintable(mensagem));
    if (!motivo.isEmpty())
        QCOMPARE(mensagem, inicio + motivo);
    else
        QVERIFY2(mensagem.size() > inicio.size(), qPrintable(mensagem));
    // The failure comes before any query is sent.
    QCOMPARE(janela.Consultas.Quantidade(), 0);
#endif
}

// The lower panel takes the client height divided by 1.7: 1080 / 1.7 = 635.2941.
void TesteInicio::proporcoes_data()
{
    QTest::addColumn<int>("alturaCliente");
    QTest::addColumn<float>("alturaPainel");
    QTest::newRow("full hd") << 1080 << 635.2941f;
    QTest::newRow("tamanho do desenho") << 647 << 380.5882f;
    QTest::newRow("mínima") << 1 << 0.5882353f;
}

void TesteInicio::proporcoes()
{
    QFETCH(int, alturaCliente);
    QFETCH(float, alturaPainel);
    // Neighbouring floats near 635 are about 0.00006 apart, so the tolerance leaves room for
    // little more than rounding.
    QVERIFY(qAbs(AlturaProporcionalPainelBaixo(alturaCliente) - alturaPainel) < 0.0001f);
}

// The product column takes 70 % of the grid, rounded, and the price column the rest, so the two
// add up to the full width: 1366 gives 956.2, hence 956 and 410.
void TesteInicio::larguras_data()
{
    QTest::addColumn<int>("larguraGrade");
    QTest::addColumn<int>("produto");
    QTest::addColumn<int>("preco");
    // 521.5 and 223.5 would both round up, to 746 pixels in a grid of 745.
    QTest::newRow("largura do desenho") << 745 << 522 << 223;
    QTest::newRow("mil") << 1000 << 700 << 300;
    QTest::newRow("full hd") << 1920 << 1344 << 576;
    QTest::newRow("notebook") << 1366 << 956 << 410;
    QTest::newRow("sem largura") << 0 << 0 << 0;
}

void TesteInicio::larguras()
{
    QFETCH(int, larguraGrade);
    QFETCH(int, produto);
    QFETCH(int, preco);
    QCOMPARE(LargurasColunas(larguraGrade), std::make_pair(produto, preco));
}

void TesteInicio::ajustarTelaNaJanela()
{
    JanelaTeste janela;
    janela.CriarLoja({ { QStringLiteral("1"), QStringLiteral("Um"), QStringLiteral("1") } });
    janela.Configurar();
    QVERIFY(janela.Abrir());
    VisaoJanela& tela = *janela;
    // A row is needed first, because the grid stays hidden while the list is empty.
    janela.Escanear(QStringLiteral("1"));
    // Out of full screen, at the design size 745 x 647.
    janela.Tecla(Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(tela.Janela.size(), QSize(745, 647));
    // No logo: the lower panel fills the window, but still takes its proportional height.
    QVERIFY(tela.PainelBaixoPreenche());
    QCOMPARE(tela.PainelBaixo->height(), 647);
    QVERIFY(qAbs(tela.AlturaPainelBaixo() - 380.5882f) < 0.001f);
    QCOMPARE(tela.GridPrecos->width(), 745);
    QCOMPARE(tela.GridPrecos->horizontalHeader()->sectionSize(0), 522);
    QCOMPARE(tela.GridPrecos->horizontalHeader()->sectionSize(1), 223);
}

// The same key does two things depending on the state: the first press only leaves full screen,
// the second closes the window.
void TesteInicio::escapeSaiDaTelaCheiaEDepoisFecha()
{
    JanelaTeste janela;
    janela.CriarLoja({});
    janela.Configurar();
    QVERIFY(janela.Abrir());
    janela.Tecla(Qt::Key_Escape, QStringLiteral("\x1b"));
    QVERIFY(!janela.Janela->isFullScreen());
    QVERIFY(janela.Janela->isVisible());
    QCOMPARE(janela.Janela->size(), QSize(745, 647));
    QVERIFY(qAbs(janela->AlturaPainelBaixo() - 380.5882f) < 0.001f);
    janela.Tecla(Qt::Key_Escape, QStringLiteral("\x1b"));
    QVERIFY(!janela.Janela->isVisible());
}

// An exception thrown in a handler must end as an error box, not as the end of the program. Its
// text is trimmed and given a full stop: "  falhou\r\n" becomes "falhou.".
void TesteInicio::erroEmHandlerVaiParaCaixa()
{
    JanelaTeste janela;
    janela.CriarLoja({});
    janela.Configurar();
    QVERIFY(janela.Abrir());
    QObject alvo;
    QObject::connect(
        &alvo, &QObject::objectNameChanged, [] { throw ErroAplicacao(QStringLiteral("  falhou\r\n")); });
    // Run from a timer so that the exception leaves through the event loop; a direct call here
    // would throw it into the test itself.
    QTimer::singleShot(0, &alvo, [&alvo] { alvo.setObjectName(QStringLiteral("x")); });
    QTRY_COMPARE(janela.Dialogos.Erros, QStringList { "falhou." });
    // The loop goes on.
    bool continuou = false;
    QTimer::singleShot(0, [&continuou] { continuou = true; });
    QTRY_VERIFY(continuou);
}

VITRIX_TESTE_MAIN(TesteInicio)
#include "TesteInicio.moc"
