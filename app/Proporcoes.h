#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>

// The layout's proportions and the fitting of its texts, apart from any widget.

float AlturaProporcionalPainelBaixo(int alturaCliente);
// The widths of the two columns, in whole pixels, that together fill the grid's width.
std::pair<int, int> LargurasColunas(int larguraGrade);

// The grid's cells and header at design size: the size a fit starts from and prices are compared at.
constexpr int PixelsFonteGrade = 40;
// Below this a text is cut rather than shrunk further: it would no longer be read from a step away.
constexpr int PixelsMinimosFonte = 12;

struct DisposicaoGrade {
    int Produto = 0;
    int Preco = 0;
    int PixelsFonte = 0;
};

// The grid's columns and font for its rows. The proportional columns at the design font when the widest
// price fits its column; otherwise the price column takes the width it needs and the description the
// rest, down to a third of what shows; only then the font shrinks. larguraVisivel is the part of the
// grid the columns show in (less the frame and a scroll bar); larguraPreco(pixels) is the visible width
// the widest price needs at that font size (0 with no rows).
DisposicaoGrade DisporGrade(
    int larguraGrade, int larguraVisivel, int pixelsDesenho, const std::function<int(int)>& larguraPreco);

// The largest pixel size, from the font's own down to PixelsMinimosFonte, at which the text fits the
// area whole: on one line, or wrapped at spaces when quebrarLinhas.
int PixelsQueCabem(QFont fonte, const QString& texto, const QSize& area, bool quebrarLinhas);
