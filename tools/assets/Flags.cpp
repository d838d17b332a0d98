// The 14 x 12 flag of every country entry, rendered from the free flag set iso-flags-svg (Debian's
// package iso-flags-svg, /usr/share/iso-flags-svg/country-4x3). Picture n of a continent is the flag of
// entry n; entry 0 ("Unknown") and countries without a flag in the set get a neutral picture. The flag
// fills rows 1..10 inside a one-pixel frame; the rest is transparent. No visible pixel is pure red
// (#FF0000), which the country picker may use as its transparent colour.

#include <QFile>
#include <QSvgRenderer>

#include "Generators.h"
#include "Paint.h"

namespace assets {

namespace {

// ISO 3166 codes of the entries of each continent, in the order of the country tables; "" = no flag.
const char* const kEurope[] = {"",   "ru", "al", "ad", "at", "by", "be", "ba", "bg", "hr", "cz", "dk", "ee",
                               "fo", "fi", "fr", "de", "gi", "gr", "gg", "hu", "is", "ie", "im", "it", "je",
                               "lv", "li", "lt", "lu", "mk", "mt", "md", "mc", "nl", "no", "pl", "pt", "ro",
                               "sm", "cs", "sk", "si", "es", "se", "ch", "ua", "va", "gb"};
const char* const kAsia[] = {"",   "af", "am", "az", "bh", "bd", "bt", "io", "bn", "kh", "cn", "cy", "tl",
                             "ge", "hk", "in", "id", "ir", "iq", "il", "jp", "jo", "kz", "kw", "kg", "la",
                             "lb", "mo", "my", "mv", "mn", "mm", "np", "kp", "om", "pk", "ph", "qa", "sa",
                             "sg", "kr", "lk", "sy", "tw", "tj", "th", "tr", "tm", "ae", "uz", "vn", "ye"};
const char* const kNorthAmerica[] = {"",   "ai", "ag", "aw", "bs", "bb", "bz", "bm", "vg", "ca", "ky", "cr",
                                     "cu", "dm", "do", "sv", "gl", "gd", "gt", "ht", "hn", "jm", "mq", "mx",
                                     "ms", "ni", "pa", "pr", "kn", "lc", "pm", "vc", "tt", "tc", "us", "vi"};
const char* const kSouthAmerica[] = {"",   "ar", "bo", "br", "cl", "co", "ec", "fk",
                                     "gy", "py", "pe", "gs", "sr", "uy", "ve"};
const char* const kOceania[] = {"",   "as", "au", "ck", "fj", "pf", "gu", "ki", "mh", "fm", "nr", "nz",
                                "nu", "nf", "mp", "pw", "pg", "pn", "ws", "sb", "to", "tv", "vu", "wf"};
const char* const kAfrica[] = {"",   "dz", "ao", "bj", "bw", "bf", "bi", "cm", "cv", "cf", "td", "km", "cg", "cd",
                               "dj", "eg", "gq", "er", "et", "ga", "gm", "gh", "gn", "gw", "ci", "ke", "ls", "lr",
                               "ly", "mg", "mw", "ml", "mr", "mu", "ma", "mz", "na", "ne", "ng", "rw", "sh", "st",
                               "sn", "sc", "sl", "so", "za", "sd", "sz", "tz", "tg", "tn", "ug", "zm", "zw"};

QImage NeutralFlag() {
    QImage image = Canvas(14, 12);
    QPainter p(&image);
    p.fillRect(QRect(0, 1, 14, 10), QColor(110, 110, 120));
    p.fillRect(QRect(1, 2, 12, 8), QColor(236, 236, 240));
    p.setRenderHint(QPainter::Antialiasing);
    DrawOutlinedText(p, QPointF(7, 6), QStringLiteral("?"), SansFont(9), QColor(70, 70, 90), QColor(70, 70, 90), 0);
    return image;
}

// Serbia and Montenegro (ISO code "cs", retired, so not in the set): blue, white and red stripes.
QImage SerbiaMontenegroFlag() {
    QImage image = Canvas(14, 12);
    QPainter p(&image);
    p.fillRect(QRect(0, 1, 14, 10), QColor(60, 60, 60));
    p.fillRect(QRect(1, 2, 12, 3), QColor(0, 56, 147));
    p.fillRect(QRect(1, 5, 12, 2), QColor(255, 255, 255));
    p.fillRect(QRect(1, 7, 12, 3), QColor(206, 17, 38));
    return image;
}

QImage Flag(const char* code) {
    if (QLatin1String(code) == QLatin1String("cs")) return SerbiaMontenegroFlag();
    const QString path = QStringLiteral("/usr/share/iso-flags-svg/country-4x3/%1.svg").arg(QLatin1String(code));
    if (*code == '\0' || !QFile::exists(path)) {
        return NeutralFlag();
    }
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        return NeutralFlag();
    }
    // Drawn four times larger and scaled down, so the small picture keeps the colours of fine details.
    QImage big = Canvas(48, 32);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, 48, 32));
    }
    QImage image = Canvas(14, 12);
    QPainter p(&image);
    p.fillRect(QRect(0, 1, 14, 10), QColor(60, 60, 60));
    p.drawImage(QRect(1, 2, 12, 8), big.scaled(12, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.end();
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 14; ++x) {
            if (qAlpha(line[x]) > 0 && qRed(line[x]) == 255 && qGreen(line[x]) == 0 && qBlue(line[x]) == 0) {
                line[x] = qRgba(254, 0, 0, qAlpha(line[x]));
            }
        }
    }
    return image;
}

template <size_t N>
void AddContinent(Catalog& catalog, int continent, const char* const (&codes)[N]) {
    for (size_t i = 0; i < N; ++i) {
        catalog.addPng(QStringLiteral("flags"), QStringLiteral("%1-%2").arg(continent).arg(i, 3, 10, QLatin1Char('0')),
                       Flag(codes[i]));
    }
}

}  // namespace

QList<CountryCodeRow> CountryIsoCodes() {
    QList<CountryCodeRow> rows;
    const auto add = [&rows](int continent, const auto& codes) {
        for (size_t i = 0; i < std::size(codes); ++i)
            rows.append({continent, static_cast<int>(i), QString::fromLatin1(codes[i])});
    };
    add(1, kEurope);
    add(2, kAsia);
    add(3, kNorthAmerica);
    add(4, kSouthAmerica);
    add(5, kOceania);
    add(6, kAfrica);
    return rows;
}

void AddFlags(Catalog& catalog) {
    static_assert(std::size(kEurope) == 49 && std::size(kAsia) == 52 && std::size(kNorthAmerica) == 36 &&
                  std::size(kSouthAmerica) == 15 && std::size(kOceania) == 24 && std::size(kAfrica) == 55);
    AddContinent(catalog, 1, kEurope);
    AddContinent(catalog, 2, kAsia);
    AddContinent(catalog, 3, kNorthAmerica);
    AddContinent(catalog, 4, kSouthAmerica);
    AddContinent(catalog, 5, kOceania);
    AddContinent(catalog, 6, kAfrica);
}

}  // namespace assets
