#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QTest>

// Whether this Qt reads and writes JPEG: the Windows build's Qt has no JPEG plug-in. A JPEG row of a
// table is skipped where it does not.
bool JpegDisponivel();
#define VITRIX_PULAR_SEM_JPEG(ehJpeg)                                                                        \
    do {                                                                                                     \
        if ((ehJpeg) && !JpegDisponivel())                                                                   \
            QSKIP("This Qt has no JPEG plug-in");                                                            \
    } while (false)

// An image of one colour, encoded in the given format by Qt's writers.
QByteArray ImagemCodificada(const QSize& tamanho, const QColor& cor, const char* formato);

// Qt has no GIF writer, so a 6 x 3 pure green GIF is kept as bytes.
QByteArray GifVerde();

// A large image of one grey, encoded by Qt's writers: a store's photo or print-quality logo.
QByteArray ImagemGrande(const QSize& tamanho, const char* formato);

// A PNG whose header declares this size but whose data holds a few rows: a decompression bomb as a
// reader sees it before decoding.
QByteArray PngDeclarando(const QSize& tamanho);
