#pragma once
// How the online tournament's windows wear the theme: buttons, labels and boxes in the theme's colours,
// the casual face at a pixel height for the interface language, the dialog gradient behind everything.

#include <QFont>
#include <QString>

#include "texts/Texts.h"

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QWidget;

namespace korvel {

QFont LobbyFont(int pixelHeight, Language language, bool bold = false, bool italic = false);
// The lobby font of at most `pixelHeight` in which `text` fits `width` (a heading in a longer language).
QFont FittingLobbyFont(const QString& text, int pixelHeight, int width, Language language, bool bold = false);
void StyleButton(QPushButton* button, int theme, const QFont& font);
void StyleLabel(QLabel* label, int theme, const QFont& font);
void StyleEdit(QLineEdit* edit, int theme, const QFont& font);
// A rating as the system writes numbers (its decimal separator, no grouping of thousands).
QString RatingText(double rating);

// The dialog gradient of the theme over the whole widget.
void PaintLobbyBackground(QPainter& p, const QWidget* widget, int theme);

}  // namespace korvel
