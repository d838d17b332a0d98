#include "KnownPicturesPlugin.h"

#include <QImage>
#include <QImageReader>
#include <QVariant>

namespace korvel {

namespace {

// Reads through a reader told the format and told not to guess: Qt's built-in PNG reader, or only the
// JPEG plugin. (This plugin's own key is neither, so the inner reader never comes back here.)
class KnownPictureHandler : public QImageIOHandler {
public:
    explicit KnownPictureHandler(QByteArray format) : m_format(std::move(format)) {}

    bool canRead() const override {
        return device() != nullptr && !KnownPicturesPlugin::KnownFormat(device()).isEmpty();
    }

    bool read(QImage* image) override {
        QImageReader reader(device(), m_format);
        reader.setAutoDetectImageFormat(false);
        *image = reader.read();
        return !image->isNull();
    }

    QVariant option(ImageOption option) const override {
        // The size without reading the picture (QImageReader::size), by a reader of its own that only peeks.
        if (option != Size || device() == nullptr || device()->isSequential()) return {};
        const qint64 at = device()->pos();
        QImageReader reader(device(), m_format);
        reader.setAutoDetectImageFormat(false);
        const QSize size = reader.size();
        device()->seek(at);
        return size.isValid() ? QVariant(size) : QVariant();
    }
    bool supportsOption(ImageOption option) const override { return option == Size; }

private:
    QByteArray m_format;
};

}  // namespace

QByteArray KnownPicturesPlugin::KnownFormat(QIODevice* device) {
    if (device == nullptr || !device->isReadable()) return {};
    const QByteArray head = device->peek(8);
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return QByteArrayLiteral("png");
    if (head.startsWith("\xff\xd8\xff")) return QByteArrayLiteral("jpeg");
    return {};
}

QImageIOPlugin::Capabilities KnownPicturesPlugin::capabilities(QIODevice* device, const QByteArray& format) const {
    // Data of unknown format, or named as what it is; anything else is left to the plugin of that name.
    const QByteArray known = KnownFormat(device);
    if (known.isEmpty()) return {};
    const QByteArray named = format.toLower();
    const bool same = named.isEmpty() || named == known || (known == "jpeg" && named == "jpg");
    return same ? Capabilities(CanRead) : Capabilities();
}

QImageIOHandler* KnownPicturesPlugin::create(QIODevice* device, const QByteArray&) const {
    const QByteArray known = KnownFormat(device);
    if (known.isEmpty()) return nullptr;
    auto* handler = new KnownPictureHandler(known);
    handler->setDevice(device);
    handler->setFormat(known);
    return handler;
}

}  // namespace korvel
