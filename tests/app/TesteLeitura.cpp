/*
 * Drives a whole window with made-up key events and timer ticks, then checks what it shows: label
 * text and colour, grid rows, total, hidden panels and timer state. Each test builds its own
 * window through NovaJanela, over the product list of ProdutosLoja and with the settings text the
 * test needs. Input goes in through Escanear and Tecla, through events sent or posted to the
 * window's QWindow where timestamps, repeat flags or queue order matter, or by a direct call to a
 * handler. Checks on query counts stand after PULAR_SEM_GRAVADOR_CONSULTAS, behind the checks that
 * do not need them.
 */
#include "app/GradePrecos.h"
#include "app/QuadroLogotipo.h"
#include "app/Temporizador.h"
#include "store/ConexaoBanco.h"
#include "store/Consulta.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>

namespace {

// The label's text when no message is up. Rows expect it even with the label hidden, since the
// text is compared whatever the visibility.
const QString Prompt = QStringLiteral("Passe o produto");
const QColor Vermelho(0xFF, 0, 0);
const QColor Preto(0, 0, 0);

// Each row serves a scenario: prices with four decimals, a thousands separator, half a cent, a
// negative price, a null description and price, and one code stored twice, whose first row must
// win. The numeric codes carry right check digits in lengths 8, 12, 13 and 14, so a changed digit
// would alter what the bar-code mode test means.
QList<JanelaTeste::ProdutoTeste> ProdutosLoja()
{
    // A default QVariant is null; it fills both the description and the price of one product.
    const QVariant nulo;
    return {
        { QStringLiteral("7891234567895"), QStringLiteral("Arroz Tipo 1 5kg"), QStringLiteral("25.9000") },
        { QStringLiteral("96385074"), QStringLiteral("Sal Refinado 1kg"), QStringLiteral("1234.5000") },
        { QStringLiteral("036000291452"), QStringLiteral("Bala"), QStringLiteral("0.0050") },
        { QStringLiteral("17891234567892"), QStringLiteral("Desconto"), QStringLiteral("-2.5000") },
        { QStringLiteral("12345670"), nulo, nulo },
        { QStringLiteral("AB12"), QStringLiteral("Pão Francês"), QStringLiteral("0.0050") },
        { QStringLiteral("AB12"), QStringLiteral("Duplicado"), QStringLiteral("9.0000") },
    };
}

// Counts the window's repaints: each is a frame of its own.
class ContadorPinturas : public QObject {
public:
    explicit ContadorPinturas(QWidget& janela) { janela.installEventFilter(this); }
    int Pinturas = 0;

protected:
    // Qt sends UpdateRequest to the top-level window once for the updates gathered so far, while
    // Paint events go to single widgets, so this event is the one that counts frames.
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::UpdateRequest)
            ++Pinturas;
        // False lets the event go on to the window; true would swallow the repaint being counted.
        return false;
    }
};

// Takes a number already written in Brazilian form, so "25,90" becomes "R$", a no-break space and
// "25,90". With an ordinary space the comparisons would fail, though both texts look alike on the
// screen.
QString Real(const char* valor)
{
    return QStringLiteral("R$\u00a0") + QLatin1String(valor);
}

} // namespace

// The screen a customer sees, driven by key events as a scanner sends them.
class TesteLeitura : public QObject {
    Q_OBJECT

private slots:
    void cenarios_data();
    void cenarios();
    void enterDuasVezesConsultaUmaVez();
    void listaLongaEscondeLogotipoAteReiniciar();
    void umaPinturaPorLeitura();
    void leituraDentroDaMensagem();
    void erroDoBancoNaConsulta();
    void teclasQueNaoEntramNoCodigo();
    void repeticaoDeTeclaESoltarDepoisDoShift();
    void repeticaoComOInstanteDoAperto();
    void codigoEnorme();
    void temporizadoresReais();
    void soltaCujoApertoFoiParaOutraJanela_data();
    void soltaCujoApertoFoiParaOutraJanela();
    void tiqueRealNuncaAntesDoIntervalo_data();
    void tiqueRealNuncaAntesDoIntervalo();

private:
    std::unique_ptr<JanelaTeste> NovaJanela(const QByteArray& vitrix = "SomenteCodigoBarras=0\r\n");
};

// The store and the settings are in place before Abrir. The currency format is set after it, so
// the expected texts do not depend on the format the window started with. A failed start ends the
// program with qFatal, because QVERIFY's plain return does not fit a function that has a result.
std::unique_ptr<JanelaTeste> TesteLeitura::NovaJanela(const QByteArray& vitrix)
{
    auto janela = std::make_unique<JanelaTeste>();
    janela->CriarLoja(ProdutosLoja(), {}, {});
    janela->Configurar(vitrix);
    if (!janela->Abrir())
        qFatal("start-up failed: %s", qPrintable(janela->Dialogos.ErrosFatais.join(QLatin1Char('|'))));
    (*janela)->DefinirMoeda(FormatoMoedaBrasileiro());
    return janela;
}

void TesteLeitura::cenarios_data()
{
    // Actions: "s:<code>" scans a code, "msg" and "passe" tick the timers, "del" releases Delete.
    QTest::addColumn<bool>("somenteCodigoBarras");
    QTest::addColumn<QStringList>("acoes");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<bool>("rotuloVisivel");
    QTest::addColumn<QColor>("cor");
    QTest::addColumn<bool>("gradeVisivel");
    // QTEST fetches a column by the type of the value it compares with, so this must stay the type
    // Opacidade() returns, and the rows must write 1.0f and 0.1f, not doubles.
    QTest::addColumn<float>("opacidade");
    QTest::addColumn<QStringList>("linhas");
    // An empty total means that the total's panel is hidden, not that it shows an empty text.
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("passeLigado");
    QTest::addColumn<bool>("mensagemLigado");

    const QStringList nenhuma;
    // The state after start-up, before any input: neither timer runs, as there is no list to clear
    // and no message to take down.
    QTest::newRow("esperando") << false << nenhuma << Prompt << true << Preto << false << 1.0f << nenhuma
                               << QString() << false << false;
    QTest::newRow("encontrado") << false << QStringList { "s:7891234567895" } << Prompt << false << Preto
                                << true << 1.0f << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90") }
                                << "Total: " + Real("25,90") << true << false;
    // 25.9000 + 1234.5000 = 1260.4000, shown as 1.260,40 with a point for thousands.
    QTest::newRow("milhares e total")
        << false << QStringList { "s:7891234567895", "s:96385074" } << Prompt << false << Preto << true
        << 1.0f << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90"), "Sal Refinado 1kg|" + Real("1.234,50") }
        << "Total: " + Real("1.260,40") << true << false;
    // A message stops the idle timer and starts its own, so the two hand over to each other. The
    // grid's opacity drops to 0.1 even while the grid is hidden.
    QTest::newRow("não encontrado") << false << QStringList { "s:555" } << "Código 555 não localizado" << true
                                    << Vermelho << false << 0.1f << nenhuma << QString() << false << true;
    QTest::newRow("não encontrado sobre a lista")
        << false << QStringList { "s:7891234567895", "s:555" } << "Código 555 não localizado" << true
        << Vermelho << true << 0.1f << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90") }
        << "Total: " + Real("25,90") << false << true;
    // The end of the message starts the idle timer again, even with no rows in the list.
    QTest::newRow("mensagem acaba em espera")
        << false << QStringList { "s:555", "msg" } << Prompt << true << Preto << false << 1.0f << nenhuma
        << QString() << true << false;
    QTest::newRow("mensagem acaba sobre a lista")
        << false << QStringList { "s:7891234567895", "s:555", "msg" } << Prompt << false << Preto << true
        << 1.0f << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90") } << "Total: " + Real("25,90") << true
        << false;
    QTest::newRow("segunda mensagem troca a primeira")
        << false << QStringList { "s:555", "s:666" } << "Código 666 não localizado" << true << Vermelho
        << false << 0.1f << nenhuma << QString() << false << true;
    // A product found while a message is up hides the label and restores the opacity, but leaves
    // the red text in place and the message timer running. This is the one case in the table where
    // both timers are on.
    QTest::newRow("encontrado durante a mensagem")
        << false << QStringList { "s:555", "s:7891234567895" } << "Código 555 não localizado" << false
        << Vermelho << true << 1.0f << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90") }
        << "Total: " + Real("25,90") << true << true;
    // The message's own tick then puts back the prompt and the black colour, while the label stays
    // hidden behind the list.
    QTest::newRow("encontrado durante a mensagem, depois o seu tique")
        << false << QStringList { "s:555", "s:7891234567895", "msg" } << Prompt << false << Preto << true
        << 1.0f << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90") } << "Total: " + Real("25,90") << true
        << false;
    // Delete empties the list but does not touch the message: its text, its timer and the 0.1
    // opacity stay until its tick.
    QTest::newRow("delete durante a mensagem a mantém")
        << false << QStringList { "s:7891234567895", "s:555", "del" } << "Código 555 não localizado" << true
        << Vermelho << false << 0.1f << nenhuma << QString() << false << true;
    // Here the product found has already set the opacity back to 1, so clearing the list brings
    // the red label back with the opacity at 1, unlike the row above.
    QTest::newRow("texto vermelho volta se a limpeza corre dentro da mensagem")
        << false << QStringList { "s:555", "s:7891234567895", "del" } << "Código 555 não localizado" << true
        << Vermelho << false << 1.0f << nenhuma << QString() << false << true;
    // The idle tick also turns its own timer off, since an empty list has nothing more to clear.
    QTest::newRow("tique ocioso limpa a lista")
        << false << QStringList { "s:7891234567895", "passe" } << Prompt << true << Preto << false << 1.0f
        << nenhuma << QString() << false << false;
    // The first twelve digits give 36 + 3 x 33 = 135, so the check digit is 5 and a final 0 is
    // refused as "inválido", a different message from a code that is not found.
    QTest::newRow("modo código de barras recusa dígito errado")
        << true << QStringList { "s:7891234567890" } << "Código 7891234567890 inválido" << true << Vermelho
        << false << 0.1f << nenhuma << QString() << false << true;
    // The message quotes the code after the letters are gone: "AB123" is judged and shown as 123.
    QTest::newRow("modo código de barras tira as letras")
        << true << QStringList { "s:AB123" } << "Código 123 inválido" << true << Vermelho << false << 0.1f
        << nenhuma << QString() << false << true;
    QTest::newRow("modo livre consulta qualquer código")
        << false << QStringList { "s:7891234567890" } << "Código 7891234567890 não localizado" << true
        << Vermelho << false << 0.1f << nenhuma << QString() << false << true;
    // "AB-12" is looked up as AB12, which the store holds twice; the row expected is the first,
    // "Pão Francês", and not "Duplicado".
    QTest::newRow("modo livre tira a pontuação, vale o primeiro repetido")
        << false << QStringList { "s:AB-12" } << Prompt << false << Preto << true << 1.0f
        << QStringList { "Pão Francês|" + Real("0,00") } << "Total: " + Real("0,00") << true << false;
    // The total adds the stored prices, not the ones shown: 0.0050 + 0.0050 = 0.0100 gives 0,01,
    // while adding the two displayed values would give 0,00.
    QTest::newRow("meios centavos somam exatos")
        << false << QStringList { "s:036000291452", "s:036000291452" } << Prompt << false << Preto << true
        << 1.0f << QStringList { "Bala|" + Real("0,00"), "Bala|" + Real("0,00") } << "Total: " + Real("0,01")
        << true << false;
    // A null description shows as empty text and a null price counts as zero; the product is still
    // found and takes a row.
    QTest::newRow("preço e texto nulos")
        << false << QStringList { "s:12345670" } << Prompt << false << Preto << true << 1.0f
        << QStringList { "|" + Real("0,00") } << "Total: " + Real("0,00") << true << false;
    // 25.90 - 2.50 = 23.40. The minus sign stands before the currency symbol, so the row puts it
    // in front of Real().
    QTest::newRow("preço negativo") << false << QStringList { "s:7891234567895", "s:17891234567892" }
                                    << Prompt << false << Preto << true << 1.0f
                                    << QStringList { "Arroz Tipo 1 5kg|" + Real("25,90"),
                                           "Desconto|-" + Real("2,50") }
                                    << "Total: " + Real("23,40") << true << false;
}

// Plays the row's actions in order and compares the final state alone. The ticks are emitted by
// hand, so no scenario waits for real time; an emitted timeout does not stop a timer by itself, so
// the timer states checked below come from the window's handlers.
void TesteLeitura::cenarios()
{
    QFETCH(bool, somenteCodigoBarras);
    QFETCH(QStringList, acoes);
    auto janela = NovaJanela(somenteCodigoBarras ? "SomenteCodigoBarras=1\r\n" : "SomenteCodigoBarras=0\r\n");
    VisaoJanela& tela = **janela;
    for (const QString& acao : acoes) {
        if (acao.startsWith(QLatin1String("s:")))
            janela->Escanear(acao.mid(2));
        else if (acao == QLatin1String("msg"))
            tela.TimerMensagem->timeout({});
        else if (acao == QLatin1String("passe"))
            tela.TimerPasse->timeout({});
        else if (acao == QLatin1String("del"))
            janela->Tecla(Qt::Key_Delete, QStringLiteral("\x7f"));
    }

    // The rows as the grid shows them, read through its model.
    const QAbstractItemModel* modelo = tela.GridPrecos->model();
    // A row is written as "description|price", so a null description leaves a text that begins
    // with the bar.
    QStringList linhas;
    for (int i = 0; i < modelo->rowCount(); ++i)
        linhas << modelo->index(i, 0).data().toString() + QLatin1Char('|')
                + modelo->index(i, 1).data().toString();
    QTEST(tela.LabelPasseProduto->text(), "rotulo");
    // isHidden() tells the widget's own state; isVisible() would also turn false because of a
    // hidden parent.
    QTEST(!tela.LabelPasseProduto->isHidden(), "rotuloVisivel");
    QTEST(tela.CorRotulo(), "cor");
    QTEST(!tela.GridPrecos->isHidden(), "gradeVisivel");
    QTEST(tela.GridPrecos->Opacidade(), "opacidade");
    QTEST(linhas, "linhas");
    // The window's own list and the grid's model must agree on the number of rows.
    QCOMPARE(tela.Linhas().Quantidade(), linhas.size());
    QFETCH(QString, total);
    QCOMPARE(!tela.PainelTotal->isHidden(), !total.isEmpty());
    if (!total.isEmpty())
        QCOMPARE(tela.LabelTotal->text(), total);
    QTEST(tela.TimerPasse->Ligado(), "passeLigado");
    QTEST(tela.TimerMensagem->Ligado(), "mensagemLigado");
    // Whether the code was found, missing or refused, nothing of it may stay behind to be joined
    // to the next one.
    QVERIFY(tela.CodigoDigitado.isEmpty());
    QVERIFY(janela->Dialogos.Erros.isEmpty());
    // The last row scanned is the current one: with two rows it is row 1. An empty list has no row
    // to check.
    if (!linhas.isEmpty())
        QCOMPARE(tela.GridPrecos->currentIndex().row(), linhas.size() - 1);
}

// An Enter with no code typed must neither query the store nor add a row, whichever of the two
// Enter keys sends it.
void TesteLeitura::enterDuasVezesConsultaUmaVez()
{
    auto janela = NovaJanela();
    // A starting count, so that queries made while the window opened are left out of the
    // comparison.
    const int antes = janela->Consultas.Quantidade();
    janela->Escanear(QStringLiteral("7891234567895"));
    janela->Tecla(Qt::Key_Return, QStringLiteral("\r"));
    janela->Tecla(Qt::Key_Enter, QStringLiteral("\r"));
    const int depoisDosEnters = janela->Consultas.Quantidade();
    QCOMPARE((*janela)->Linhas().Quantidade(), 1);

    // A rejected code sends nothing and leaves nothing behind for the next one.
    auto barras = NovaJanela("SomenteCodigoBarras=1\r\n");
    const int inicio = barras->Consultas.Quantidade();
    barras->Escanear(QStringLiteral("7891234567890"));
    const int depoisDoRecusado = barras->Consultas.Quantidade();
    barras->Escanear(QStringLiteral("7891234567895"));
    QCOMPARE((*barras)->Linhas().Quantidade(), 1);

    // The counts were saved as the steps ran and are compared last, so the row checks above have
    // been made by the time this macro runs.
    PULAR_SEM_GRAVADOR_CONSULTAS();
    QCOMPARE(depoisDosEnters, antes + 1);
    QCOMPARE(depoisDoRecusado, inicio);
}

// Scans one product until the rows no longer fit, which must hide the logo and give its space to
// the list, then checks that Delete undoes the whole change.
void TesteLeitura::listaLongaEscondeLogotipoAteReiniciar()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    tela.Logotipo->DefinirImagem(imagem);
    tela.TimerPasse->timeout({}); // brings the logo area back, as after an idle time
    QVERIFY(!tela.PainelSuperior->isHidden());
    QVERIFY(!tela.PainelBaixoPreenche());

    int lidos = 0;
    // The limit of 100 ends the loop if the logo is never hidden; the check after the loop then
    // fails and shows the count.
    while (!tela.PainelSuperior->isHidden() && lidos < 100) {
        janela->Escanear(QStringLiteral("7891234567895"));
        ++lidos;
        // Up to the moment the rows overflow, the logo stays.
        if (!tela.PainelSuperior->isHidden())
            QVERIFY(!tela.GridPrecos->PrecisaRolagemVertical());
    }
    QVERIFY2(lidos > 1 && lidos < 100, qPrintable(QString::number(lidos)));
    QVERIFY(tela.Logotipo->isHidden());
    QVERIFY(tela.PainelBaixoPreenche());
    // With the logo gone the lower panel must take the window's full height, not just lose its
    // neighbour.
    QCOMPARE(tela.PainelBaixo->height(), tela.Janela.height());
    QCOMPARE(tela.GridPrecos->currentIndex().row(), lidos - 1);

    janela->Tecla(Qt::Key_Delete);
    QVERIFY(!tela.PainelSuperior->isHidden());
    QVERIFY(!tela.Logotipo->isHidden());
    QVERIFY(!tela.PainelBaixoPreenche());
    // Docked again at its proportional height: 800 / 1.7 = 470.59 on the offscreen screen, 800 high.
    QCOMPARE(tela.Janela.height(), 800);
    QCOMPARE(tela.PainelBaixo->height(), 471);
    QCOMPARE(tela.Linhas().Quantidade(), 0);
    QCOMPARE(tela.TotalGeral(), 0);
}

// A scan is painted in one frame, the first (the grid appears and its columns take their widths) and the
// one whose rows push the logo away too: a later frame that repaints only the cells shows a half-done
// screen for a moment, and on Wayland takes one more buffer.
void TesteLeitura::umaPinturaPorLeitura()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    ContadorPinturas contador(tela.Janela);
    // The first wait lets repaints left from earlier steps run before the count goes back to zero;
    // without it they would be charged to this scan. The second gives the scan's own frames time
    // to arrive, a surplus one included.
    const auto escanear = [&] {
        QTest::qWait(50);
        contador.Pinturas = 0;
        janela->Escanear(QStringLiteral("7891234567895"));
        QTest::qWait(50);
        return contador.Pinturas;
    };
    // The first scan makes the grid appear and the second just adds a row; both must cost one
    // frame.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(escanear(), 1);

    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    tela.Logotipo->DefinirImagem(imagem);
    tela.TimerPasse->timeout({});
    // The condition is tested before a scan, so the scan that hides the logo is itself counted and
    // compared. The check after the loop proves that this scan took place and that the limit of 30
    // did not end the loop first.
    for (int i = 0; i < 30 && !tela.Logotipo->isHidden(); ++i)
        QCOMPARE(escanear(), 1);
    QVERIFY(tela.Logotipo->isHidden());
}

// Posts a second scan to the queue before making the first, so that its keys are handled in the
// middle of the first one's message. postEvent takes ownership of the events, which is why they
// are made with new and not deleted here.
void TesteLeitura::leituraDentroDaMensagem()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    // A scan already waiting in the queue runs while the message is being painted: its digits join the
    // code still being completed, its Enter completes them, and what follows goes with the outer clean-up.
    QWindow* alvo = tela.Janela.windowHandle();
    for (QChar c : QStringLiteral("7891234567895")) {
        QCoreApplication::postEvent(
            alvo, new QKeyEvent(QEvent::KeyPress, Qt::Key(c.unicode()), {}, QString(c)));
        QCoreApplication::postEvent(
            alvo, new QKeyEvent(QEvent::KeyRelease, Qt::Key(c.unicode()), {}, QString(c)));
    }
    QCoreApplication::postEvent(
        alvo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}, QStringLiteral("\r")));
    QCoreApplication::postEvent(
        alvo, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, {}, QStringLiteral("\r")));
    // A digit after the queued Enter, with no Enter of its own: the clean-up of the outer scan
    // must drop it.
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, Qt::Key_4, {}, QStringLiteral("4")));
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyRelease, Qt::Key_4, {}, QStringLiteral("4")));
    const int antes = janela->Consultas.Quantidade();
    janela->Escanear(QStringLiteral("555"));
    const int depois = janela->Consultas.Quantidade();

    // The outer "555" is still in the typed code when the queued digits arrive, so the inner
    // lookup is for 555 followed by 7891234567895, and its message is the one left on the label.
    QCOMPARE(tela.LabelPasseProduto->text(), QStringLiteral("Código 5557891234567895 não localizado"));
    QVERIFY(tela.TimerMensagem->Ligado());
    QVERIFY(!tela.TimerPasse->Ligado());
    QVERIFY(tela.CodigoDigitado.isEmpty());
    PULAR_SEM_GRAVADOR_CONSULTAS();
    // One query for "555" and one for the joined code.
    QCOMPARE(depois, antes + 2);
}

// Renames the table under an open window to make the lookups fail. The second round shows that the
// first failure left nothing behind that stops the next scan from querying and reporting again.
void TesteLeitura::erroDoBancoNaConsulta()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    janela->Escanear(QStringLiteral("7891234567895"));
    janela->Loja.Executar(QStringLiteral("alter table tabest1 rename to outra"));

    for (int vez = 1; vez <= 2; ++vez) {
        janela->Escanear(QStringLiteral("96385074"));
        // The dialogs' list of errors grows through the test, so one error per scan means its size
        // equals the round.
        QCOMPARE(janela->Dialogos.Erros.size(), vez);
        QVERIFY(janela->Dialogos.Erros.last().endsWith(QLatin1Char('.')));
        QVERIFY(tela.CodigoDigitado.isEmpty());
        // After a failure the query is closed, the idle timer runs and no message is up; the
        // product scanned before the failure keeps its row.
        QVERIFY(!tela.qryEst1->Aberta());
        QVERIFY(tela.TimerPasse->Ligado());
        QVERIFY(!tela.TimerMensagem->Ligado());
        QCOMPARE(tela.Linhas().Quantidade(), 1);
    }
}

void TesteLeitura::teclasQueNaoEntramNoCodigo()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    // Control characters, accented letters, an emoji, half of a surrogate pair, a space and an
    // apostrophe. The Arabic-Indic three and the full-width one are digits to QChar::isDigit, so a
    // filter built on that call would let them in.
    const QStringList textos { QStringLiteral("\t"), QStringLiteral("\x01"), QStringLiteral("ç"),
        QStringLiteral("Á"), QStringLiteral("😀"), QString(QChar(0xD83D)), QStringLiteral("٣"),
        QStringLiteral("１"), QStringLiteral(" "), QStringLiteral("'") };
    for (const QString& texto : textos)
        janela->Tecla(Qt::Key_unknown, texto);
    // Ctrl or Alt alone marks a shortcut, so even the plain "5" sent with Alt must not be typed.
    janela->Tecla(Qt::Key_K, QStringLiteral("\x0b"), Qt::ControlModifier);
    janela->Tecla(Qt::Key_5, QStringLiteral("5"), Qt::AltModifier);
    QCOMPARE(tela.CodigoDigitado, QString());
    // AltGr arrives as Ctrl and Alt together and still types its character.
    janela->Tecla(Qt::Key_7, QStringLiteral("7"), Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("7"));
}

// A key held down and a scanner sending equal characters both reach Qt as repeats; the time since
// the press tells them apart. The code grows through the three parts: "a", then "aaa", then
// "aaaA".
void TesteLeitura::repeticaoDeTeclaESoltarDepoisDoShift()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    QWindow* alvo = tela.Janela.windowHandle();
    // The events carry timestamps chosen by the test, in milliseconds, and one native scan code,
    // so they read as one physical key. sendEvent delivers at once and does not take ownership, so
    // the event can live on the stack.
    auto enviar = [alvo](QEvent::Type tipo, Qt::Key tecla, const QString& texto, bool repeticao,
                      ulong instante, Qt::KeyboardModifiers modificadores = {}) {
        QKeyEvent evento(tipo, tecla, modificadores, 30, 0, 0, texto, repeticao);
        evento.setTimestamp(instante);
        QCoreApplication::sendEvent(alvo, &evento);
    };
    // A held key: one press, repeated release/press pairs after the repeat delay, one real release.
    enviar(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), false, 1000);
    // 660 ms after the press, late enough for a keyboard's repeat: this pair types nothing.
    enviar(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), true, 1660);
    enviar(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), true, 1660);
    enviar(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), false, 1690);
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("a"));
    // A scanner's burst looks the same to Qt, but comes before any repeat could.
    enviar(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), false, 2000);
    // 1 ms after the press, too soon for a repeat: this pair counts as a second keystroke, so the
    // burst adds two characters.
    enviar(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), true, 2001);
    enviar(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), true, 2001);
    enviar(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), false, 2002);
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("aaa"));
    // Shift let go before the key: the release reports the character its press typed.
    enviar(QEvent::KeyPress, Qt::Key_A, QStringLiteral("A"), false, 3000, Qt::ShiftModifier);
    // The release says "a", but the press said "A", and the code must get the "A".
    enviar(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), false, 3050);
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("aaaA"));
}

// The same distinction when the events' timestamps cannot help, because a repeat bears the time of
// its press. The window then has to go by when the events arrive, which the test controls through
// a clock of its own.
void TesteLeitura::repeticaoComOInstanteDoAperto()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    quint64 agora = 0;
    // The clock reads agora by reference, so adding to it moves the window's time without waiting.
    tela.DefinirRelogioTeclas([&agora] { return agora; });
    QWindow* alvo = tela.Janela.windowHandle();
    auto enviar = [alvo](QEvent::Type tipo, bool repeticao, ulong instante) {
        QKeyEvent evento(tipo, Qt::Key_8, {}, 17, 0, 0, QStringLiteral("8"), repeticao);
        evento.setTimestamp(instante);
        QCoreApplication::sendEvent(alvo, &evento);
    };
    // Qt on Wayland repeats a held key itself: the repeats come after the keyboard's repeat delay,
    // all stamped with the press's time.
    enviar(QEvent::KeyPress, false, 5000);
    agora += 600;
    // Repeats arrive at 600, 640 and 680 ms on the test's clock, all stamped 5000; none may add a
    // character. The real release follows at 720, hence its stamp of 5720.
    for (int vez = 0; vez < 3; ++vez) {
        enviar(QEvent::KeyRelease, true, 5000);
        enviar(QEvent::KeyPress, true, 5000);
        agora += 40;
    }
    enviar(QEvent::KeyRelease, false, 5720);
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("8"));
    // A scanner's "88" a moment later, all its events with one time and arriving at once.
    agora += 300;
    // The clock does not move between these four events, so the repeated pair is a second
    // keystroke: "8" becomes "888".
    enviar(QEvent::KeyPress, false, 6000);
    enviar(QEvent::KeyRelease, true, 6000);
    enviar(QEvent::KeyPress, true, 6000);
    enviar(QEvent::KeyRelease, false, 6000);
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("888"));
}

// Feeds 100000 digits straight to the key handler, without building events, to show that a code
// has no length limit on its way through the lookup, the message and the painting.
void TesteLeitura::codigoEnorme()
{
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    quint16 tecla = 0;
    for (int i = 0; i < 100000; ++i) {
        QChar digito(QLatin1Char('0' + i % 10));
        tela.FormKeyUp(tecla, digito, {});
    }
    QCOMPARE(tela.CodigoDigitado.size(), 100000);
    janela->Tecla(Qt::Key_Return, QStringLiteral("\r"));
    QVERIFY(tela.CodigoDigitado.isEmpty());
    QVERIFY(tela.LabelPasseProduto->text().endsWith(QStringLiteral(" não localizado")));
    // The message adds 22 characters to the code: 7 for "Código " and 15 for " não localizado".
    QCOMPARE(tela.LabelPasseProduto->text().size(), 100000 + 22);
    QVERIFY(janela->Dialogos.Erros.isEmpty());
    // Paints at once, so the very long label is drawn inside this test.
    tela.Janela.repaint();
}

// Lets the timers run for real, to check the chain that cenarios plays by hand: the message ends,
// the idle timer starts, and its tick clears the list.
void TesteLeitura::temporizadoresReais()
{
    auto janela = NovaJanela("Espera=1\r\n");
    VisaoJanela& tela = **janela;
    // Espera is given in seconds and the timer's interval in milliseconds.
    QCOMPARE(tela.TimerPasse->interval(), 1000);
    // Shortens the message so that the test does not wait for its full time.
    tela.TimerMensagem->setInterval(300);
    janela->Escanear(QStringLiteral("7891234567895"));
    janela->Escanear(QStringLiteral("555"));
    QVERIFY(!tela.TimerPasse->Ligado());
    QTRY_COMPARE_WITH_TIMEOUT(tela.LabelPasseProduto->text(), Prompt, 2000);
    QVERIFY(tela.TimerPasse->Ligado());
    // The idle second starts when the message ends, so the list is due to empty about 1300 ms
    // after the failed scan; the limits leave room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(tela.Linhas().Quantidade(), 0, 3000);
    QVERIFY(!tela.TimerPasse->Ligado());
    QVERIFY(!tela.TimerMensagem->Ligado());
}

void TesteLeitura::soltaCujoApertoFoiParaOutraJanela_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("apertoAqui");

    // Without a press here: the press closed a dialog. With one, then the keyboard went elsewhere.
    QTest::newRow("Escape sem aperto") << int(Qt::Key_Escape) << QStringLiteral("\x1b") << false;
    QTest::newRow("Enter sem aperto") << int(Qt::Key_Return) << QStringLiteral("\r") << false;
    QTest::newRow("Delete sem aperto") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << false;
    QTest::newRow("algarismo sem aperto") << int(Qt::Key_5) << QStringLiteral("5") << false;
    QTest::newRow("Escape depois de perder o teclado")
        << int(Qt::Key_Escape) << QStringLiteral("\x1b") << true;
    QTest::newRow("Enter depois de perder o teclado") << int(Qt::Key_Return) << QStringLiteral("\r") << true;
}

// A release acts only if its press came to this window and the window kept the keyboard in
// between. Otherwise the key that closed a dialog would also act here when it is let go.
void TesteLeitura::soltaCujoApertoFoiParaOutraJanela()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(bool, apertoAqui);
    auto janela = NovaJanela();
    VisaoJanela& tela = **janela;
    janela->Escanear(QStringLiteral("7891234567895"));
    // Leaves a code half typed, with no Enter, so that a stray Enter, Delete or digit would show
    // as a change in it, in the rows or in the query count.
    for (const QChar c : QStringLiteral("789"))
        janela->Tecla(Qt::Key(c.unicode()), QString(c));
    const int consultas = janela->Consultas.Quantidade();
    QWindow* alvo = tela.Janela.windowHandle();
    if (apertoAqui) {
        QKeyEvent pressionada(QEvent::KeyPress, tecla, {}, texto);
        QCoreApplication::sendEvent(alvo, &pressionada);
        // Losing the focus must make the window forget the press it has just seen.
        QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(alvo, &saida);
    }

    QKeyEvent solta(QEvent::KeyRelease, tecla, {}, texto);
    QCoreApplication::sendEvent(alvo, &solta);

    // These two checks are for Escape; the ones below are for the other keys.
    QVERIFY(tela.Janela.isFullScreen());
    QVERIFY(tela.Janela.isVisible());
    QCOMPARE(tela.CodigoDigitado, QStringLiteral("789"));
    QCOMPARE(tela.Linhas().Quantidade(), 1);
    PULAR_SEM_GRAVADOR_CONSULTAS();
    QCOMPARE(janela->Consultas.Quantidade(), consultas);
}

void TesteLeitura::tiqueRealNuncaAntesDoIntervalo_data()
{
    QTest::addColumn<bool>("mensagem");
    QTest::addColumn<qint64>("intervalo");
    QTest::addColumn<qint64>("minimo"); // the interval less 1 % for the clocks' granularity

    // The bounds are 99 % of the interval: 4950 ms for 5000, where a tick 5 % early would come at
    // 4750. The test does not set the intervals, so these figures must follow those the window
    // uses.
    QTest::newRow("TimerMensagem") << true << qint64(5000) << qint64(4950);
    QTest::newRow("TimerPasse, Espera=1") << false << qint64(1000) << qint64(990);
}

// Qt's default coarse timers tick up to 5 % early; the station's timers run at least their interval.
// The bound leaves 1 % to the clocks, well short of what a coarse timer takes.
void TesteLeitura::tiqueRealNuncaAntesDoIntervalo()
{
    QFETCH(bool, mensagem);
    QFETCH(qint64, intervalo);
    auto janela = NovaJanela("Espera=1\r\n");
    Temporizador* temporizador = mensagem ? (*janela)->TimerMensagem : (*janela)->TimerPasse;
    QSignalSpy tiques(temporizador, &QTimer::timeout);

    QElapsedTimer relogio;
    // The clock starts before the timer, so the time measured covers the whole interval and a
    // small delay between the two calls cannot make a good tick look early.
    relogio.start();
    temporizador->Ligar();
    // Waits up to 2 seconds beyond the interval, since a late tick is allowed and an early one is
    // not.
    QVERIFY(tiques.wait(int(intervalo) + 2000));

    QFETCH(qint64, minimo);
    QVERIFY2(relogio.elapsed() >= minimo, qPrintable(QString::number(relogio.elapsed())));
}

VITRIX_TESTE_MAIN(TesteLeitura)
#include "TesteLeitura.moc"
