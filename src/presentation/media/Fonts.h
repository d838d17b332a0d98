#pragma once
// The program's three font families and their free stand-ins. Windows ask for "Comic Sans MS" (most
// texts), "Courier" and "Arial"; here they get a free comic-style face with Latin and Cyrillic letters, a
// free monospace and a free sans. Where that face is missing, the Latin stand-in has no Cyrillic letters, so
// a Russian label takes a Cyrillic casual face for the whole label rather than mixing two faces letter by
// letter. Windows set no character set of their own: they pass the interface language to GameFont, which
// chooses the face that serves it.

#include <QFont>
#include <QString>
#include <QStringList>

#include "texts/Texts.h"

namespace korvel {

enum class FontRole {
    Casual,     // "Comic Sans MS"
    Monospace,  // "Courier", "Courier New"
    Sans,       // "Arial"
};

// The role of a family name as the windows spell it; unknown names count as Casual, the program's
// usual face.
FontRole FontRoleOf(const QString& family);

// The families tried for a role and language, best first; GameFontFamily picks the first one installed.
QStringList GameFontFamilies(FontRole role, Language language);
QString GameFontFamily(FontRole role, Language language);

// A font of the role for texts in the language, size in points.
QFont GameFont(FontRole role, int pointSize, Language language);

// The same for one particular text: a text holding letters the Latin casual face lacks (a Cyrillic nick
// in an English window) takes the Cyrillic casual face whole.
QFont GameFontForText(FontRole role, int pointSize, Language language, const QString& text);

// A font of the role in the face that serves a character set (`FontCharset` of the language: 204
// Cyrillic, 238 otherwise). Qt picks glyphs by script, so the set shows in the face a font takes: 204
// chooses the Cyrillic casual face, any other set the Latin one.
constexpr int kCyrillicCharset = 204;
QFont CharsetFont(FontRole role, int pointSize, int charset);

// Lets code that still names "Comic Sans MS", "Courier" or "Arial" find the stand-ins. Call once after
// the application object exists; calling again changes nothing.
void InstallFontSubstitutions();

}  // namespace korvel
