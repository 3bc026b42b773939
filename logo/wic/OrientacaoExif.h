#pragma once

#include <QByteArray>
#include <QImageIOHandler>

// The turn or mirror that a JPEG's EXIF orientation (APP1 "Exif", tag 0x0112) asks for, as Qt's own
// JPEG reader reports it; none when the file has no such tag or a value out of 1..8.
QImageIOHandler::Transformations TransformacaoExif(const QByteArray& jpeg);
