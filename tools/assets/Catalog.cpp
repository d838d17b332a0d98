#include "Catalog.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace assets {

QByteArray EncodePng(const QImage& image, const QList<QPair<QString, QString>>& texts) {
    QImage copy = image;
    for (const auto& [key, value] : texts) {
        copy.setText(key, value);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);  // for PNG: the strongest compression
    writer.write(copy);
    return bytes;
}

void Catalog::addPng(const QString& folder, const QString& name, const QImage& image) {
    m_entries.append({folder, name, EncodePng(image), QStringLiteral("png")});
    images.insert(folder + QLatin1Char('/') + name, image);
}

void Catalog::addJpeg(const QString& folder, const QString& name, const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    m_entries.append({folder, name, bytes, QStringLiteral("jpg")});
    images.insert(folder + QLatin1Char('/') + name, image);
}

void Catalog::addAnimation(const QString& name, const Animation& animation) {
    const QImage& first = animation.frames.first();
    QImage strip(first.width() * static_cast<int>(animation.frames.size()), first.height(), QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (int i = 0; i < animation.frames.size(); ++i) {
        const QImage frame = animation.frames[i].convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < frame.height(); ++y) {
            memcpy(strip.scanLine(y) + 4 * i * first.width(), frame.constScanLine(y), 4 * frame.width());
        }
    }
    QStringList delays;
    for (int d : animation.delays) {
        delays.append(QString::number(d));
    }
    const QList<QPair<QString, QString>> texts = {{QStringLiteral("Frames"), QString::number(animation.frames.size())},
                                                  {QStringLiteral("Delays"), delays.join(QLatin1Char(','))}};
    m_entries.append({QStringLiteral("anim"), name, EncodePng(strip, texts), QStringLiteral("png")});
    animations.insert(name, animation);
}

void Catalog::addWav(const QString& folder, const QString& name, const QByteArray& wav) {
    m_entries.append({folder, name, wav, QStringLiteral("wav")});
}

namespace {

bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        return true;
    }
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(bytes);
    return file.commit();
}

}  // namespace

bool WriteCatalog(const Catalog& catalog, const QString& dir, const QString& qrcName, bool rootPrefix) {
    QDir root(dir);
    QMap<QString, QStringList> byFolder;
    // rcc reads the files the list names; the list carries a digest of their bytes, so it changes (and
    // rcc runs again) whenever any file does.
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const Entry& e : catalog.entries()) {
        digest.addData(e.name.toUtf8());
        digest.addData(e.bytes);
        if (!root.mkpath(e.folder)) {
            return false;
        }
        const QString relative = e.folder + QLatin1Char('/') + e.name + QLatin1Char('.') + e.extension;
        if (!WriteIfChanged(root.filePath(relative), e.bytes)) {
            return false;
        }
        byFolder[e.folder].append(QStringLiteral("    <file alias=\"%1\">%2</file>").arg(e.name, relative));
    }
    QByteArray qrc = "<!DOCTYPE RCC>\n<!-- content " + digest.result().toHex() + " -->\n<RCC version=\"1.0\">\n";
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        QStringList lines = it.value();
        lines.sort();
        const QByteArray prefix = rootPrefix ? QByteArray("/") : "/" + it.key().toUtf8();
        qrc += "  <qresource prefix=\"" + prefix + "\">\n";
        qrc += lines.join(QLatin1Char('\n')).toUtf8() + "\n";
        qrc += "  </qresource>\n";
    }
    qrc += "</RCC>\n";
    return WriteIfChanged(root.filePath(qrcName), qrc);
}

}  // namespace assets
