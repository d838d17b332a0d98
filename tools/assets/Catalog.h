#pragma once
// What the asset generator makes, kept in memory until it is written: pictures, animations (frames with
// their delays) and sounds, each under the resource folder ("img", "anim", "snd", "pieces", "boards",
// "flags" or a bundle root) and the name the game asks for. `WriteCatalog` stores every entry as a file
// and writes the .qrc list that rcc turns into the program's resources or a bundle; files are written only
// when their bytes change, so a rebuild leaves untouched files alone.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

namespace assets {

struct Animation {
    QList<QImage> frames;
    QList<int> delays;  // milliseconds per frame
};

struct Entry {
    QString folder;
    QString name;
    QByteArray bytes;   // the encoded file
    QString extension;  // "png", "jpg", "wav"
};

class Catalog {
public:
    void addPng(const QString& folder, const QString& name, const QImage& image);
    void addJpeg(const QString& folder, const QString& name, const QImage& image, int quality = 90);
    void addAnimation(const QString& name, const Animation& animation);
    void addWav(const QString& folder, const QString& name, const QByteArray& wav);

    const QList<Entry>& entries() const { return m_entries; }
    // Decoded images kept for the contact sheet, by "folder/name".
    QMap<QString, QImage> images;
    QMap<QString, Animation> animations;

private:
    QList<Entry> m_entries;
};

// PNG bytes without time stamps; text keys are kept in the order given.
QByteArray EncodePng(const QImage& image, const QList<QPair<QString, QString>>& texts = {});

// Writes every entry under `dir` as <folder>/<name>.<ext> and the resource list `dir`/<qrcName>, with
// each file aliased to its bare name under the prefix "/<folder>" (or "/" with `rootPrefix`, for a bundle
// that is registered under a root of its own). Returns false on a write error.
bool WriteCatalog(const Catalog& catalog, const QString& dir, const QString& qrcName, bool rootPrefix = false);

}  // namespace assets
