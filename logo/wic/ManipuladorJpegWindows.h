#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>

// Reads and writes JPEG for Qt's image readers and writers on Windows, through Windows' imaging
// component: the Qt for Windows has no JPEG handler of its own. The file is read whole into memory
// once, the first time its size, orientation or pixels are asked for.
class ManipuladorJpegWindows : public QImageIOHandler {
public:
    bool canRead() const override;
    bool read(QImage* imagem) override;
    bool write(const QImage& imagem) override;

    bool supportsOption(ImageOption opcao) const override;
    QVariant option(ImageOption opcao) const override;
    void setOption(ImageOption opcao, const QVariant& valor) override;

    // Whether the device's next bytes start a JPEG (the start-of-image marker), without consuming them.
    static bool PodeLer(QIODevice* dispositivo);

private:
    const QByteArray& Bytes() const;

    mutable QByteArray m_Bytes;
    mutable bool m_BytesLidos = false;
    QSize m_Escala;
    int m_Qualidade = -1;
};
