#pragma once
// The parts of the asset generator, each adding its entries to a catalogue.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include "Catalog.h"

namespace assets {

void AddPieces(Catalog& catalog);      // Pieces.cpp
void AddAnimations(Catalog& catalog);  // Animations.cpp
void AddPictures(Catalog& catalog);    // Pictures.cpp: menu backgrounds, captions, icons, club pictures
void AddFlags(Catalog& catalog);       // Flags.cpp

// The ISO 3166 code ("ru"; empty for "Unknown") of every entry of the club's country tables.
struct CountryCodeRow {
    int continent = 0;
    int number = 0;
    QString iso;
};
QList<CountryCodeRow> CountryIsoCodes();  // Flags.cpp
// The tables' names in Russian, German and French from iso-codes, as C++ rows (CountryNames.cpp).
bool WriteCountryNames(const QString& path, QString* error);
void AddSounds(Catalog& catalog);  // Sounds.cpp
// Speech.cpp: the spoken squares through espeak-ng; false when a clip could not be made.
bool AddSpeech(Catalog& catalog, QString* error);
// AppIcon.cpp: the program's icon for the desktop at one size, and at every size of the icon theme written
// into `folder` as "<size>x<size>/apps/korvel.png"; false when a file could not be written.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
QImage AppIcon(int size);
bool WriteAppIcons(const QString& folder);
// Sheet.cpp: a contact sheet of everything drawn.
QImage RenderSheet(const Catalog& own, const Catalog& boards);

}  // namespace assets
