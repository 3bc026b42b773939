#include "tests/support/ImagensTeste.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace {

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Grande(quint32 valor)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(valor, bytes.data());
    return bytes;
}

QByteArray BlocoPng(const QByteArray& tipo, const QByteArray& dados)
{
    return Grande(quint32(dados.size())) + tipo + dados + Grande(Crc32(tipo + dados));
}

} // namespace

bool JpegDisponivel()
{
    return QImageReader::supportedImageFormats().contains("jpeg")
        && QImageWriter::supportedImageFormats().contains("jpeg");
}

QByteArray ImagemCodificada(const QSize& tamanho, const QColor& cor, const char* formato)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes;
}

QByteArray GifVerde()
{
    return QByteArray::fromHex("47494638396106000300f0000000ff0000000021f90400000000002c000000000600030000"
                               "0204848f7905003b");
}

QByteArray ImagemGrande(const QSize& tamanho, const char* formato)
{
    QImage imagem(tamanho, QImage::Format_Grayscale8);
    imagem.fill(QColor(90, 90, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes;
}

QByteArray PngDeclarando(const QSize& tamanho)
{
    // 8-bit grey, no interlace; then four rows of zeros, each after its filter byte.
    const QByteArray cabecalho = Grande(quint32(tamanho.width())) + Grande(quint32(tamanho.height()))
        + QByteArray("\x08\x00\x00\x00\x00", 5);
    const QByteArray linhas(4 * (tamanho.width() + 1), '\0');
    // qCompress puts the length in front of a zlib stream.
    const QByteArray zlib = qCompress(linhas).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + BlocoPng("IHDR", cabecalho) + BlocoPng("IDAT", zlib)
        + BlocoPng("IEND", QByteArray());
}
