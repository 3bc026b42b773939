#pragma once

#include <QImageIOPlugin>

// The JPEG image format on Windows, linked into the station as a static plug-in (Q_IMPORT_PLUGIN in
// ImportacaoPluginJpeg.cpp): nothing more to install beside the program.
class PluginJpegWindows : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PluginJpegWindows.json")

public:
    Capabilities capabilities(QIODevice* dispositivo, const QByteArray& formato) const override;
    QImageIOHandler* create(QIODevice* dispositivo, const QByteArray& formato = QByteArray()) const override;
};
