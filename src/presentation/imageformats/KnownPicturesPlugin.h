#pragma once
// Recognises PNG and JPEG data by their signatures and reads them with Qt's own PNG reader or its JPEG
// plugin, asked for by name. Qt asks the image plugins it finds, in the order of its plugin folders, which
// one can read data of unknown format; being the first one asked, this plugin answers for the program's
// pictures before any other plugin is loaded.

#include <QImageIOHandler>
#include <QImageIOPlugin>

namespace korvel {

class KnownPicturesPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "KnownPictures.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;

    // "png" or "jpeg" for data that begins like one, else empty.
    static QByteArray KnownFormat(QIODevice* device);
};

}  // namespace korvel
