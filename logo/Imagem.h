#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Images are read scaled down to fit this size (the screen's, in device pixels) while they are
// decoded, so that a picture far larger than the screen never needs its full size in memory.
// An invalid size reads at full size.
//
// Loads an image file with Qt's readers; throws ErroAplicacao carrying the reader's error text, or
// saying the image is too large when even its scaled decoding would pass the limits below.
QImage CarregarImagemArquivo(const QString& caminho, const QSize& maximo = QSize());
// Loads image bytes; no bytes give a null image without error; bytes that do not load throw.
QImage CarregarImagemBytes(const QByteArray& bytes, const QSize& maximo = QSize());

// Pixels a reader may go through to scale an image down (a larger declared size is a decompression
// bomb or at least minutes of decoding), and the memory an image read at full size may take.
constexpr qint64 MaximoPixelsDeclarados = 128LL * 1024 * 1024;
constexpr int MaximoMegabytesDecodificados = 512;

// "All Files (*.bmp;...)|*.bmp;...|Bitmaps (*.bmp)|*.bmp|..." from the formats Qt reads, in a fixed order.
QString TextoFiltroImagens(const QList<QByteArray>& formatosLidos);
QString TextoFiltroImagens(); // from QImageReader::supportedImageFormats()
// The same filter in Qt's syntax, one entry per label: "All Files (*.bmp *.jpg ...)".
QStringList FiltrosQt(const QString& textoFiltro);
