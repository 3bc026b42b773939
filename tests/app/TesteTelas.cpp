#include "app/GradePrecos.h"
#include "tests/support/ImagensTeste.h"
#include "tests/support/JanelaTeste.h"
#include "tests/support/MainTeste.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString CodigoProduto = QStringLiteral("7891000100103");
// A GTIN-14 the store lacks: the longest code a scanner sends in barcode mode.
const QString CodigoAusente = QStringLiteral("17891000100100");
const QString DescricaoLonga = QStringLiteral("Televisor de Tela Plana 55 Polegadas 4K com Controle Remoto");

// Pixels that differ from the background.
int Tinta(const QImage& imagem, QColor corFundo = Qt::white)
{
    const QImage pixels = imagem.convertToFormat(QImage::Format_RGB32);
    const QRgb fundo = corFundo.rgb();
    int tinta = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        tinta += static_cast<int>(
            std::count_if(linha, linha + pixels.width(), [fundo](QRgb p) { return p != fundo; }));
    }
    return tinta;
}

// A white canvas in logical pixels, at the screen's pixel ratio, as the widgets are drawn.
QImage Tela(const QSize& tamanho)
{
    const qreal razao = QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage tela(tamanho * razao, QImage::Format_RGB32);
    tela.setDevicePixelRatio(razao);
    tela.fill(Qt::white);
    return tela;
}

// The ink the text leaves when drawn in the area with nothing cut: the canvas holds the area, the text's
// laid-out extent, and a margin of the font's size for glyphs that reach past their advance.
int TintaSemCorte(const QFont& fonte, const QString& texto, const QSize& area, int opcoes)
{
    const QRect areaTexto(QPoint(), area);
    const int margem = fonte.pixelSize();
    const QRect extensao = areaTexto.united(QFontMetrics(fonte).boundingRect(areaTexto, opcoes, texto))
                               .adjusted(-margem, -margem, margem, margem);
    QImage tela = Tela(extensao.size());
    QPainter pintor(&tela);
    pintor.translate(-extensao.topLeft());
    pintor.setFont(fonte);
    pintor.setPen(Qt::black);
    pintor.drawText(areaTexto, opcoes, texto);
    pintor.end();
    return Tinta(tela);
}

int TintaNaArea(const QFont& fonte, const QString& texto, const QSize& area, int opcoes)
{
    QImage tela = Tela(area);
    QPainter pintor(&tela);
    pintor.setFont(fonte);
    pintor.setPen(Qt::black);
    pintor.drawText(QRect(QPoint(), area), opcoes, texto);
    pintor.end();
    return Tinta(tela);
}

int OpcoesRotulo(const QLabel& rotulo)
{
    return int(rotulo.alignment()) | (rotulo.wordWrap() ? Qt::TextWordWrap : 0);
}

// Every word of the text on a line of its own at most: a code broken in two is misread.
bool PalavrasInteiras(const QFont& fonte, const QString& texto, int largura)
{
    const QFontMetricsF medidas(fonte);
    for (const QString& palavra : texto.split(QLatin1Char(' ')))
        if (medidas.horizontalAdvance(palavra) > largura)
            return false;
    return true;
}

// The text drawn in the area loses no ink, breaks no word and takes no more lines than the area holds
// (a two-line total in a one-line bar may keep its ink, overlapping).
bool CabeInteiro(const QFont& fonte, const QString& texto, const QSize& area, int opcoes)
{
    return TintaNaArea(fonte, texto, area, opcoes) == TintaSemCorte(fonte, texto, area, opcoes)
        && PalavrasInteiras(fonte, texto, area.width())
        && QFontMetrics(fonte).boundingRect(QRect(QPoint(), area), opcoes, texto).height() <= area.height();
}

// The label as the screen shows it carries all the ink of its text whole; and its font is the design's,
// or two pixels more would not fit: it shrinks only as far as it must (give or take the pixel by which a
// line's measured width and its drawing may differ).
void ExigirRotuloInteiro(RotuloEncaixado& rotulo, const QString& nome)
{
    const QRect area = rotulo.contentsRect();
    const QImage mostrado = rotulo.grab(area).toImage();
    const QColor fundo = rotulo.palette().color(QPalette::Window);
    const int opcoes = OpcoesRotulo(rotulo);
    const int semCorte = TintaSemCorte(rotulo.font(), rotulo.text(), area.size(), opcoes);
    const QString descricao = QStringLiteral("%1 \"%2\" in %3x%4 at %5 px")
                                  .arg(nome, rotulo.text())
                                  .arg(area.width())
                                  .arg(area.height())
                                  .arg(rotulo.font().pixelSize());
    QVERIFY2(Tinta(mostrado, fundo) == semCorte,
        qPrintable(descricao
            + QStringLiteral(" is cut: %1 of %2 pixels of ink show")
                  .arg(Tinta(mostrado, fundo))
                  .arg(semCorte)));
    QVERIFY2(CabeInteiro(rotulo.font(), rotulo.text(), area.size(), opcoes),
        qPrintable(descricao + " does not fit"));
    const int desenho = rotulo.FonteDesenho().pixelSize();
    const int pixels = rotulo.font().pixelSize();
    QVERIFY2(pixels <= desenho, qPrintable(descricao));
    if (pixels + 2 <= desenho) {
        QFont maior = rotulo.font();
        maior.setPixelSize(pixels + 2);
        QVERIFY2(!CabeInteiro(maior, rotulo.text(), area.size(), opcoes),
            qPrintable(descricao + " shrank further than it must"));
    }
}

// The part of the price column the viewport shows holds what Qt's own delegate asks for the column.
void ExigirPrecoInteiro(GradePrecos& grade)
{
    QHeaderView& cabecalho = *grade.horizontalHeader();
    const int inicio = cabecalho.sectionViewportPosition(1);
    const int visivel = qMin(inicio + cabecalho.sectionSize(1), grade.viewport()->width()) - inicio;
    // Public in the base class, where Qt's views answer it.
    const int pedida = static_cast<const QAbstractItemView&>(grade).sizeHintForColumn(1);
    QVERIFY2(visivel >= pedida,
        qPrintable(QStringLiteral("the price column shows %1 px of the %2 its text needs (font %3 px)")
                       .arg(visivel)
                       .arg(pedida)
                       .arg(grade.font().pixelSize())));
}

} // namespace

// Every screen a store uses, from a 7-inch panel to a portrait or a large one: prices, the total and the
// red message are never cut; where they fit in the proportional layout it is left exactly as it is.
class TesteTelas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nadaCortado_data();
    void nadaCortado();
    void listaLongaNaTelaPequena();

private:
    QTemporaryDir m_Pasta;
    QString m_Logotipo;
};

void TesteTelas::initTestCase()
{
    m_Logotipo = m_Pasta.filePath(QStringLiteral("logo.png"));
    QFile arquivo(m_Logotipo);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(ImagemCodificada(QSize(400, 150), Qt::blue, "PNG"));
}

void TesteTelas::nadaCortado_data()
{
    QTest::addColumn<QSize>("tela");
    QTest::addColumn<QString>("preco");
    QTest::addColumn<bool>("logotipo");
    QTest::addColumn<bool>("cabeHoje");

    struct Tela {
        QSize Tamanho;
        // How many of the prices below fit the proportional price column at the design font, as measured
        // in Debian's DejaVu Sans Bold with Brazilian money ("R$ 1.234,50").
        int PrecosQueCabem;
    };
#ifdef Q_OS_WIN
    // Under Wine each window takes seconds: the screens where something must give way.
    const QList<Tela> telas = { { { 800, 480 }, 2 }, { { 480, 800 }, 0 }, { { 600, 1024 }, 0 } };
#else
    const QList<Tela> telas = {
        { { 800, 480 }, 2 },
        { { 1024, 600 }, 4 },
        { { 1280, 800 }, 5 },
        { { 1366, 768 }, 5 },
        { { 1920, 1080 }, 5 },
        { { 480, 800 }, 0 },
        { { 600, 1024 }, 0 },
        { { 1080, 1920 }, 4 },
    };
#endif
    const QStringList precos = { QStringLiteral("0.01"), QStringLiteral("999.99"), QStringLiteral("1234.50"),
        QStringLiteral("99999.99"), QStringLiteral("1234567.89"),
        // The most the store's price column holds.
        QStringLiteral("99999999999999.99") };
    for (const Tela& tela : telas)
        for (int i = 0; i < precos.size(); ++i)
            for (const bool logotipo : { true, false })
                QTest::addRow("%dx%d %s %s", tela.Tamanho.width(), tela.Tamanho.height(),
                    qPrintable(precos[i]), logotipo ? "com logo" : "sem logo")
                    << tela.Tamanho << precos[i] << logotipo << (i < tela.PrecosQueCabem);
}

void TesteTelas::nadaCortado()
{
    QFETCH(QSize, tela);
    QFETCH(QString, preco);
    QFETCH(bool, logotipo);
    QFETCH(bool, cabeHoje);

    JanelaTeste janela;
    janela.CriarLoja({ { CodigoProduto, DescricaoLonga, preco } });
    const QByteArray linhaLogotipo = logotipo ? "Logotipo=" + m_Logotipo.toUtf8() + "\r\n" : QByteArray();
    janela.Configurar(linhaLogotipo + "Espera=600\r\n");
    QVERIFY(janela.Abrir());
    VisaoJanela& visao = *janela;
    // Out of full screen, then the size of the screen under test.
    janela.Tecla(Qt::Key_Escape, QStringLiteral("\x1b"));
    visao.Janela.resize(tela);
    QCOMPARE(visao.Janela.size(), tela);
    QCOMPARE(visao.PainelSuperior->isVisible(), logotipo);

    ExigirRotuloInteiro(*visao.LabelPasseProduto, QStringLiteral("the prompt"));
    janela.Escanear(CodigoProduto);
    QCOMPARE(visao.Linhas().Quantidade(), 1);
    GradePrecos& grade = *visao.GridPrecos;
    ExigirPrecoInteiro(grade);
    ExigirRotuloInteiro(*visao.LabelTotal, QStringLiteral("the total"));

    const auto [produto, precoProporcional] = LargurasColunas(grade.width());
    const bool proporcional = grade.horizontalHeader()->sectionSize(0) == produto
        && grade.horizontalHeader()->sectionSize(1) == precoProporcional && grade.font().pixelSize() == 40;
    // Elsewhere (Windows' fonts and money) the figures differ; the prices must still show whole.
    const bool condicoesMedidas = QFontInfo(grade.font()).family() == QLatin1String("DejaVu Sans")
        && visao.GridPrecosGetValue(1, 0).startsWith(QLatin1String("R$ "));
    QVERIFY2(proporcional == cabeHoje || !condicoesMedidas,
        qPrintable(QStringLiteral("columns %1 + %2 at %3 px, proportional %4 + %5")
                       .arg(grade.horizontalHeader()->sectionSize(0))
                       .arg(grade.horizontalHeader()->sectionSize(1))
                       .arg(grade.font().pixelSize())
                       .arg(produto)
                       .arg(precoProporcional)));
    if (proporcional) {
        QCOMPARE(visao.LabelTotal->font().pixelSize(), 40);
    } else {
        // The description gives way to the price, but keeps a third of the row.
        QVERIFY(grade.horizontalHeader()->sectionSize(0) >= grade.LarguraVisivel() / 3);
    }

    janela.Escanear(CodigoAusente);
    QCOMPARE(visao.LabelPasseProduto->text(), QStringLiteral("Código ") + CodigoAusente + " não localizado");
    ExigirRotuloInteiro(*visao.LabelPasseProduto, QStringLiteral("the message"));
    if (QGuiApplication::primaryScreen()->devicePixelRatio() == 2)
        QCOMPARE(visao.Janela.grab().size(), tela * 2);
}

// Many rows on the smallest screen: the scroll bar takes its width from the rows, and the widest price of
// the list, not the last, sets the column.
void TesteTelas::listaLongaNaTelaPequena()
{
    JanelaTeste janela;
    QList<JanelaTeste::ProdutoTeste> produtos;
    for (int i = 1; i <= 12; ++i)
        produtos.append({ QString::number(i), DescricaoLonga,
            i == 3 ? QStringLiteral("1234567.89") : QStringLiteral("1.99") });
    janela.CriarLoja(produtos);
    janela.Configurar("Espera=600\r\n");
    QVERIFY(janela.Abrir());
    VisaoJanela& visao = *janela;
    janela.Tecla(Qt::Key_Escape, QStringLiteral("\x1b"));
    visao.Janela.resize(800, 480);
    for (int i = 1; i <= 12; ++i)
        janela.Escanear(QString::number(i));
    GradePrecos& grade = *visao.GridPrecos;
    QVERIFY(grade.verticalScrollBar()->isVisible());
    // Back to the top, where the widest price is.
    grade.scrollToTop();
    ExigirPrecoInteiro(grade);
    ExigirRotuloInteiro(*visao.LabelTotal, QStringLiteral("the total"));
    QCOMPARE(grade.font().pixelSize(), 40);
}

VITRIX_TESTE_MAIN(TesteTelas)
#include "TesteTelas.moc"
