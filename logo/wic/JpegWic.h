#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// JPEG through Windows' imaging component (WIC). Each call sets up COM for itself on the calling thread.

// The picture's size from the JPEG's header; invalid when WIC cannot read the header.
QSize TamanhoJpegWic(const QByteArray& jpeg);

// Decodes the first frame, scaled to `escala` when that is a valid size: grey pictures into
// Format_Grayscale8, all others (colour, CMYK) into Format_RGB32, as Qt's own JPEG reader gives them.
// The image is allocated within QImageReader's allocation limit. False when WIC fails.
bool DecodificarJpegWic(const QByteArray& jpeg, const QSize& escala, QImage* imagem);

// Encodes at a quality of 0 to 100 (-1: Qt's default of 75); grey images stay grey. Empty when WIC fails.
QByteArray CodificarJpegWic(const QImage& imagem, int qualidade);
