#include "app/Proporcoes.h"

#include <QTextLayout>

float AlturaProporcionalPainelBaixo(int alturaCliente)
{
    return static_cast<float>(static_cast<double>(alturaCliente) / 1.7);
}

// Rounding both products could take a pixel more or less than the grid has; the second column takes
// exactly what the first leaves.
std::pair<int, int> LargurasColunas(int larguraGrade)
{
    const int produto = qRound(static_cast<float>(larguraGrade * 0.7));
    return { produto, larguraGrade - produto };
}

DisposicaoGrade DisporGrade(
    int larguraGrade, int larguraVisivel, int pixelsDesenho, const std::function<int(int)>& larguraPreco)
{
    const auto [produto, preco] = LargurasColunas(larguraGrade);
    if (larguraPreco(pixelsDesenho) <= larguraVisivel - produto)
        return { produto, preco, pixelsDesenho };
    // A price is what the customer came for: the description gives way first, then the font.
    const int maximoPreco = larguraVisivel - larguraVisivel / 3;
    int pixels = pixelsDesenho;
    while (pixels > PixelsMinimosFonte && larguraPreco(pixels) > maximoPreco)
        --pixels;
    const int produtoAjustado = qMax(0, larguraVisivel - qMin(larguraPreco(pixels), maximoPreco));
    return { produtoAjustado, qMax(0, larguraGrade - produtoAjustado), pixels };
}

namespace {

// Laid out as a label lays it out, but a word never breaks: a word wider than the area does not fit.
bool TextoCabe(const QFont& fonte, const QString& texto, const QSize& area, bool quebrarLinhas)
{
    QTextLayout leiaute(texto, fonte);
    QTextOption opcao;
    opcao.setWrapMode(quebrarLinhas ? QTextOption::WordWrap : QTextOption::NoWrap);
    leiaute.setTextOption(opcao);
    bool cabe = true;
    qreal altura = 0;
    leiaute.beginLayout();
    for (QTextLine linha = leiaute.createLine(); linha.isValid(); linha = leiaute.createLine()) {
        linha.setLineWidth(area.width());
        cabe = cabe && linha.naturalTextWidth() <= area.width();
        altura += linha.height();
    }
    leiaute.endLayout();
    return cabe && altura <= area.height();
}

} // namespace

int PixelsQueCabem(QFont fonte, const QString& texto, const QSize& area, bool quebrarLinhas)
{
    int pixels = fonte.pixelSize();
    while (pixels > PixelsMinimosFonte && !TextoCabe(fonte, texto, area, quebrarLinhas))
        fonte.setPixelSize(--pixels);
    return pixels;
}
