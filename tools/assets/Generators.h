#pragma once
// The parts of the asset generator, each adding its entries to a catalogue.

#include <QImage>
#include <QPainter>

#include "Catalog.h"

namespace assets {

void AddPieces(Catalog& catalog);      // Pieces.cpp
void AddAnimations(Catalog& catalog);  // Animations.cpp
void AddPictures(Catalog& catalog);    // Pictures.cpp: menu backgrounds, captions, icons, club pictures
void AddFlags(Catalog& catalog);       // Flags.cpp
void AddSounds(Catalog& catalog);      // Sounds.cpp
// Speech.cpp: the spoken squares through espeak-ng; false when a clip could not be made.
bool AddSpeech(Catalog& catalog, QString* error);
// Sheet.cpp: a contact sheet of everything drawn.
QImage RenderSheet(const Catalog& own, const Catalog& boards);

}  // namespace assets
