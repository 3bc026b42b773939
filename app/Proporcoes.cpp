#include "app/Proporcoes.h"

#include <QFontMetricsF>
#include <QStringList>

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

// Measured as a label draws its text, and no word may be wider than the area: where a word does not
// fit, a label breaks it anywhere, and a code broken in two is misread.
bool TextoCabe(const QFont& fonte, const QString& texto, const QSize& area, bool quebrarLinhas)
{
    const QFontMetricsF medidas(fonte);
    if (quebrarLinhas) {
        for (const QString& palavra : texto.split(QLatin1Char(' ')))
            if (medidas.horizontalAdvance(palavra) > area.width())
                return false;
    }
    const int opcoes = quebrarLinhas ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRectF ocupado = medidas.boundingRect(QRectF(QPointF(), area), opcoes, texto);
    // Antialiased glyphs reach a pixel past the lines' box: text that fills the area exactly loses them.
    return ocupado.width() <= area.width() && ocupado.height() + 2 <= area.height();
}

} // namespace

int PixelsQueCabem(QFont fonte, const QString& texto, const QSize& area, bool quebrarLinhas)
{
    int pixels = fonte.pixelSize();
    while (pixels > PixelsMinimosFonte && !TextoCabe(fonte, texto, area, quebrarLinhas))
        fonte.setPixelSize(--pixels);
    return pixels;
}
