#include "presentation/media/Fonts.h"

#include <QFontDatabase>
#include <QRawFont>

namespace korvel {
namespace {

// Fantasque Sans (fonts-fantasque-sans) is a comic-style hand-lettered face with Latin and Cyrillic letters,
// so all four languages, and a Cyrillic name in a Latin label, look alike. Comic Neue (Latin only) and Andika
// (a plainer Cyrillic face) stand in where it is missing; DejaVu comes with the system and covers everything,
// so a missing package still shows every letter.
const QString kFantasque = QStringLiteral("Fantasque Sans Mono");
const QString kComicNeue = QStringLiteral("Comic Neue");
const QString kAndika = QStringLiteral("Andika");
const QString kDejaVuSans = QStringLiteral("DejaVu Sans");
const QString kDejaVuSansMono = QStringLiteral("DejaVu Sans Mono");
// Liberation (fonts-liberation2) keeps the widths of Arial and Courier New, so layouts made for those fit.
const QString kLiberationSans = QStringLiteral("Liberation Sans");
const QString kLiberationMono = QStringLiteral("Liberation Mono");

// The families from the first installed one on; the ones after it stay as the fallback for letters the
// chosen face lacks, ahead of whatever the system would pick.
QStringList InstalledFrom(const QStringList& families) {
    for (qsizetype i = 0; i < families.size(); ++i) {
        if (QFontDatabase::hasFamily(families[i])) {
            return families.mid(i);
        }
    }
    return families.mid(families.size() - 1);
}

QFont MakeFont(const QStringList& families, int pointSize) {
    QFont font;
    font.setFamilies(InstalledFrom(families));
    font.setPointSize(pointSize);
    return font;
}

bool CoversText(const QString& family, const QString& text) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid()) {
        return false;
    }
    for (QChar c : text) {
        if (!c.isLetter()) {
            continue;
        }
        if (!raw.supportsCharacter(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

FontRole FontRoleOf(const QString& family) {
    if (family.startsWith(QStringLiteral("Courier"), Qt::CaseInsensitive)) {
        return FontRole::Monospace;
    }
    if (family.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
        return FontRole::Sans;
    }
    return FontRole::Casual;
}

QStringList GameFontFamilies(FontRole role, Language language) {
    switch (role) {
        case FontRole::Monospace: return {kLiberationMono, kDejaVuSansMono};
        case FontRole::Sans: return {kLiberationSans, kDejaVuSans};
        case FontRole::Casual: break;
    }
    if (language == Language::Russian) {
        return {kFantasque, kAndika, kDejaVuSans};
    }
    return {kFantasque, kComicNeue, kAndika, kDejaVuSans};
}

QString GameFontFamily(FontRole role, Language language) {
    return InstalledFrom(GameFontFamilies(role, language)).value(0);
}

QFont GameFont(FontRole role, int pointSize, Language language) {
    return MakeFont(GameFontFamilies(role, language), pointSize);
}

QFont GameFontForText(FontRole role, int pointSize, Language language, const QString& text) {
    if (role == FontRole::Casual && language != Language::Russian &&
        !CoversText(GameFontFamily(role, language), text)) {
        return GameFont(role, pointSize, Language::Russian);
    }
    return GameFont(role, pointSize, language);
}

QFont CharsetFont(FontRole role, int pointSize, int charset) {
    return GameFont(role, pointSize, charset == kCyrillicCharset ? Language::Russian : Language::English);
}

void InstallFontSubstitutions() {
    const QStringList casual = GameFontFamilies(FontRole::Casual, Language::English);
    const QStringList mono = GameFontFamilies(FontRole::Monospace, Language::English);
    const QStringList sans = GameFontFamilies(FontRole::Sans, Language::English);
    QFont::removeSubstitutions(QStringLiteral("Comic Sans MS"));
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), casual);
    for (const QString& courier : {QStringLiteral("Courier"), QStringLiteral("Courier New")}) {
        QFont::removeSubstitutions(courier);
        QFont::insertSubstitutions(courier, mono);
    }
    QFont::removeSubstitutions(QStringLiteral("Arial"));
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
}

}  // namespace korvel
