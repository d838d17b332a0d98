#include "presentation/widgets/FlagPainting.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include "club/CountryTables.h"
#include "presentation/AssetNames.h"

namespace korvel {

namespace {

QPixmap CachedPicture(const QString& path) {
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap = QPixmap(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

}  // namespace

QPixmap FlagPixmap(std::string_view code) {
    const auto picture = FlagPicture(code);
    if (!picture) return {};
    return CachedPicture(FlagPath(picture->continent, picture->number));
}

void DrawFlag(QPainter& painter, std::string_view code, int x, int y) {
    const QPixmap flag = FlagPixmap(code);
    if (!flag.isNull()) painter.drawPixmap(x, y, flag);
}

void DrawFlag(QPainter& painter, const QString& code, int x, int y) { DrawFlag(painter, code.toStdString(), x, y); }

void DrawFace(QPainter& painter, std::string_view sex, int x, int y) {
    painter.drawPixmap(
        x, y, CachedPicture(PicturePath(sex == "M" ? QStringLiteral("FaceMan16") : QStringLiteral("FaceWoman16"))));
}

void DrawFace(QPainter& painter, const QString& sex, int x, int y) { DrawFace(painter, sex.toStdString(), x, y); }

}  // namespace korvel
