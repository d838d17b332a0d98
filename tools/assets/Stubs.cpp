#include "Generators.h"
namespace assets {
void AddAnimations(Catalog&) {}
void AddPictures(Catalog&) {}
void AddFlags(Catalog&) {}
QImage RenderSheet(const Catalog&, const Catalog& boards) {
    QImage sheet(1300, 5 * 720, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter p(&sheet);
    int i = 0;
    for (auto it = boards.images.cbegin(); it != boards.images.cend(); ++it) {
        if (it.key().endsWith(QLatin1Char('V')) || it.key().endsWith(QLatin1Char('G'))) continue;
        p.drawImage((i % 2) * 650, (i / 2) * 560 / 1, it.value());
        ++i;
    }
    return sheet;
}
}
