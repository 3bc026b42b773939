#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QTest>

// An image of one colour, encoded in the given format by Qt's writers.
QByteArray ImagemCodificada(const QSize& tamanho, const QColor& cor, const char* formato);

// Qt has no GIF writer, so a 6 x 3 pure green GIF is kept as bytes.
QByteArray GifVerde();

// A large image of one grey, encoded by Qt's writers: a store's photo or print-quality logo.
QByteArray ImagemGrande(const QSize& tamanho, const char* formato);

// A 16 x 8 pure red progressive JPEG, kept as bytes: Windows' JPEG writer writes baseline only.
QByteArray JpegProgressivo();

// A 16 x 8 pure red JPEG in CMYK (Adobe's inverted form, as print shops send them), kept as bytes.
QByteArray JpegCmyk();

// The JPEG with an EXIF segment in front that gives this orientation (1 to 8), in Intel or Motorola byte
// order.
QByteArray ComOrientacaoExif(const QByteArray& jpeg, int orientacao, bool intel);

// A PNG whose header declares this size but whose data holds a few rows: a decompression bomb as a
// reader sees it before decoding.
QByteArray PngDeclarando(const QSize& tamanho);
