/*
 * Helpers that give the lobby windows the theme's look. Fonts come from one face at a pixel height
 * for the language. Style sheets are built from the theme's colour table. A gradient painter draws
 * the dialog background. Each Style function sets the font and then replaces the widget's whole
 * style sheet, so a sheet set on the widget before the call is lost.
 */
#include "lobby/LobbyStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>

#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

QFont LobbyFont(int pixelHeight, Language language, bool bold, bool italic) {
    return WindowFont(QStringLiteral("Comic Sans MS"), pixelHeight, language, bold, italic);
}

// Shrinks one pixel at a time while the text is wider than `width`, stopping at the first size
// that fits. It never goes below 8 px: from 40 the loop tries 39, 38, … and stops at 8 even if the
// text still overflows. A `pixelHeight` of 8 or less is returned unchanged.
QFont FittingLobbyFont(const QString& text, int pixelHeight, int width, Language language, bool bold) {
    QFont font = LobbyFont(pixelHeight, language, bold);
    for (int h = pixelHeight; h > 8 && QFontMetrics(font).horizontalAdvance(text) > width; --h)
        font.setPixelSize(h - 1);
    return font;
}

void StyleButton(QPushButton* button, int theme, const QFont& font) {
    const TThemeColors& c = ThemeColors(theme);
    button->setFont(font);
    // The six arguments fill %1..%6 in order, so the border takes the shadow colour (fifth
    // argument) although %5 comes earlier in the text. Disabled text is the button colour darkened
    // by Qt's factor 140.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %5; "
                                         "border-radius: 3px; }"
                                         "QPushButton:hover { background: %3; color: %4; }"
                                         "QPushButton:disabled { color: %6; }")
                              .arg(ToQColor(c.ButtonColor).name(), ToQColor(c.ButtonFontColor).name(),
                                   ToQColor(c.ButtonHotColor).name(), ToQColor(c.ButtonHotFontColor).name(),
                                   ToQColor(c.ButtonShadowColor).name(), ToQColor(c.ButtonColor).darker(140).name()));
}

void StyleLabel(QLabel* label, int theme, const QFont& font) {
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(ToQColor(ThemeColors(theme).TextColor).name()));
}

void StyleEdit(QLineEdit* edit, int theme, const QFont& font) {
    edit->setFont(font);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: black; }")
                            .arg(ToQColor(ThemeColors(theme).EditColor).name()));
}

QString RatingText(double rating) {
    // The system locale supplies the decimal separator, and grouping is switched off. With 12
    // significant digits in 'g' form, 1523.5 prints as "1523.5" or "1523,5", never "1,523.5".
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(rating, 'g', 12);
}

void PaintLobbyBackground(QPainter& p, const QWidget* widget, int theme) {
    const TThemeColors& c = ThemeColors(theme);
    GradientFill(p, widget->rect(), ToQColor(c.DialogGradientTop), ToQColor(c.DialogGradientBottom));
}

}  // namespace korvel
