/*
 * Checks that the logo frame draws its picture as large as fits, in proportion and centred, over a
 * plain background. Single-coloured pictures are set and the frame is captured and compared pixel
 * by pixel with an image built from the expected rectangle. The later tests keep one frame alive
 * and change its size or picture between captures, to catch a scaled copy that was not renewed.
 */
#include "app/QuadroLogotipo.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QtTest>

namespace {

// Uses the same pixel format the capture is converted to, so pixel values can be compared
// directly.
QImage ImagemLisa(const QSize& tamanho, const QColor& cor)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

QColor Fundo(const QWidget& quadro)
{
    return quadro.palette().color(QPalette::Window);
}

// The whole capture must be the background with the picture's colour exactly over `area`.
bool PintaSomente(QuadroLogotipo& quadro, const QRect& area, const QColor& cor, QString& diferenca)
{
    // Starts as background everywhere, so a stray pixel outside the area fails as surely as a
    // missing one inside it.
    QImage esperada = ImagemLisa(quadro.size(), Fundo(quadro));
    // The temporary painter ends with this statement, before the image is read. An empty rectangle
    // paints nothing, which is how a frame without a picture is expected.
    QPainter(&esperada).fillRect(area, cor);
    const QImage capturada = quadro.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Compared first because the loops index both images by the expected size. On a scaled display
    // the capture has more pixels than the widget and stops here.
    if (capturada.size() != esperada.size()) {
        diferenca = QStringLiteral("captured size %1x%2").arg(capturada.width()).arg(capturada.height());
        return false;
    }
    for (int y = 0; y < esperada.height(); ++y)
        for (int x = 0; x < esperada.width(); ++x)
            if (capturada.pixel(x, y) != esperada.pixel(x, y)) {
                diferenca = QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                .arg(x)
                                .arg(y)
                                .arg(capturada.pixelColor(x, y).name(), esperada.pixelColor(x, y).name());
                return false;
            }
    return true;
}

} // namespace

class TesteQuadroLogotipo : public QObject {
    Q_OBJECT

private slots:
    void vazioAteReceberImagem();
    void semImagemPintaSoOFundo();
    void encaixaCentralizado_data();
    void encaixaCentralizado();
    void reajustaAoRedimensionar();
    void novaImagemSubstituiAAnterior();
};

// Even a 1x1 picture counts as one, and setting a null image returns the frame to its empty state.
void TesteQuadroLogotipo::vazioAteReceberImagem()
{
    QuadroLogotipo quadro;
    QVERIFY(quadro.ImagemVazia());
    QVERIFY(quadro.Imagem().isNull());

    quadro.DefinirImagem(ImagemLisa(QSize(1, 1), Qt::red));
    QVERIFY(!quadro.ImagemVazia());
    QCOMPARE(quadro.Imagem().size(), QSize(1, 1));

    quadro.DefinirImagem(QImage());
    QVERIFY(quadro.ImagemVazia());
}

void TesteQuadroLogotipo::semImagemPintaSoOFundo()
{
    QuadroLogotipo quadro;
    quadro.resize(120, 80);
    QString diferenca;
    QVERIFY2(PintaSomente(quadro, QRect(), Qt::red, diferenca), qPrintable(diferenca));
}

// The scale is the smaller of the two ratios. For 200x100 in 400x400 these are 2 and 4, so the
// picture becomes 400x200 and starts at (400 - 200) / 2 = 100 from the top.
void TesteQuadroLogotipo::encaixaCentralizado_data()
{
    QTest::addColumn<QSize>("imagem");
    QTest::addColumn<QSize>("quadro");
    QTest::addColumn<QRect>("area");

    QTest::newRow("amplia larga") << QSize(200, 100) << QSize(400, 400) << QRect(0, 100, 400, 200);
    QTest::newRow("reduz larga") << QSize(800, 200) << QSize(400, 400) << QRect(0, 150, 400, 100);
    QTest::newRow("amplia alta") << QSize(100, 200) << QSize(400, 400) << QRect(100, 0, 200, 400);
    // Height limits here: 300 / 900 is a third, giving 100x300 with 100 free on either side.
    QTest::newRow("reduz alta") << QSize(300, 900) << QSize(300, 300) << QRect(100, 0, 100, 300);
    QTest::newRow("mesma proporção") << QSize(20, 10) << QSize(400, 200) << QRect(0, 0, 400, 200);
    // An odd remainder is rounded down: (745 - 200) / 2 = 272.5 puts the left edge at 272.
    QTest::newRow("quadro achatado") << QSize(200, 100) << QSize(745, 100) << QRect(272, 0, 200, 100);
}

// The frame gets its size before its picture; the next test covers the opposite order.
void TesteQuadroLogotipo::encaixaCentralizado()
{
    QFETCH(QSize, imagem);
    QFETCH(QSize, quadro);
    QFETCH(QRect, area);
    QuadroLogotipo logotipo;
    logotipo.resize(quadro);
    logotipo.DefinirImagem(ImagemLisa(imagem, Qt::red));

    QString diferenca;
    QVERIFY2(PintaSomente(logotipo, area, Qt::red, diferenca), qPrintable(diferenca));
}

void TesteQuadroLogotipo::reajustaAoRedimensionar()
{
    QuadroLogotipo quadro;
    quadro.DefinirImagem(ImagemLisa(QSize(200, 100), Qt::red));
    quadro.show();
    // Resizing a hidden widget delays its resize event, so the frame has to be on screen for the
    // steps below to test a live resize.
    QVERIFY(QTest::qWaitForWindowExposed(&quadro));
    quadro.resize(400, 400);

    QString diferenca;
    QVERIFY2(PintaSomente(quadro, QRect(0, 100, 400, 200), Qt::red, diferenca), qPrintable(diferenca));
    // Now the height decides: ratios 2 and 1 keep the picture at 200x100, centred at x = 100.
    // Going smaller and then larger shows that both directions rescale.
    quadro.resize(400, 100);
    QVERIFY2(PintaSomente(quadro, QRect(100, 0, 200, 100), Qt::red, diferenca), qPrintable(diferenca));
    quadro.resize(1000, 1000);
    QVERIFY2(PintaSomente(quadro, QRect(0, 250, 1000, 500), Qt::red, diferenca), qPrintable(diferenca));
}

void TesteQuadroLogotipo::novaImagemSubstituiAAnterior()
{
    // Shown, because grabbing a hidden widget sends it a resize that would hide a stale scaled copy.
    QuadroLogotipo quadro;
    quadro.resize(400, 400);
    quadro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quadro));
    quadro.DefinirImagem(ImagemLisa(QSize(200, 100), Qt::red));
    QString diferenca;
    QVERIFY2(PintaSomente(quadro, QRect(0, 100, 400, 200), Qt::red, diferenca), qPrintable(diferenca));

    // Same size as before: only the colour tells a stale scaled copy apart.
    quadro.DefinirImagem(ImagemLisa(QSize(200, 100), Qt::blue));
    QVERIFY2(PintaSomente(quadro, QRect(0, 100, 400, 200), Qt::blue, diferenca), qPrintable(diferenca));
    // The colour stays and the shape changes: 100x400 already fits in height, so it is drawn
    // unscaled at x = 150.
    quadro.DefinirImagem(ImagemLisa(QSize(100, 400), Qt::blue));
    QVERIFY2(PintaSomente(quadro, QRect(150, 0, 100, 400), Qt::blue, diferenca), qPrintable(diferenca));

    // A shown frame scales a new picture at once; a resize before the next paint must not keep that copy.
    quadro.DefinirImagem(ImagemLisa(QSize(200, 100), Qt::red));
    // The copy made for 400x400 would be 400x200; the new height of 100 calls for 200x100 at x =
    // 100.
    quadro.resize(400, 100);
    QVERIFY2(PintaSomente(quadro, QRect(100, 0, 200, 100), Qt::red, diferenca), qPrintable(diferenca));
}

QTEST_MAIN(TesteQuadroLogotipo)
#include "TesteQuadroLogotipo.moc"
