// The armed button's look: a disabled button's caption is dimmed but stays readable on the button colour
// of either theme, and its face loses the theme's colour.

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/ThemePaint.h"

using namespace korvel;

namespace {

double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel of the caption's middle band against the button colour.
double CaptionContrast(ArmedButton& button, const QColor& ground) {
    const QImage image = button.grab().toImage();
    double best = 1.0;
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
            best = std::max(best, Contrast(image.pixelColor(x, y), ground));
    return best;
}

}  // namespace

class ArmedButtonTest : public QObject {
    Q_OBJECT

private slots:
    void disabledCaptionStaysReadable() {
        for (int theme = 0; theme < kThemeCount; ++theme) {
            const TThemeColors& colours = ThemeColors(theme);
            const QColor ground = ToQColor(colours.ButtonColor);
            ArmedButton button(QStringLiteral("Drawn game"));
            button.setThemeColours(colours);
            button.resize(120, 27);
            const double enabled = CaptionContrast(button, ground);
            button.setEnabled(false);
            const double disabled = CaptionContrast(button, ground);
            QVERIFY2(disabled >= 2.0, qPrintable(QStringLiteral("theme %1: contrast %2").arg(theme).arg(disabled)));
            // Still told apart from an enabled one.
            QVERIFY2(disabled < enabled - 0.5,
                     qPrintable(QStringLiteral("theme %1: %2 against %3").arg(theme).arg(disabled).arg(enabled)));
        }
    }

    // A disabled button (Score after a rated game) does not look ready to press: its face loses the theme's
    // colour, not only its caption.
    void disabledFaceLosesItsColour() {
        for (int theme = 0; theme < kThemeCount; ++theme) {
            const TThemeColors& colours = ThemeColors(theme);
            ArmedButton button(QStringLiteral("Score"), nullptr, false);
            button.setThemeColours(colours);
            button.resize(120, 27);
            const QColor enabled = button.grab().toImage().pixelColor(6, 13);
            button.setEnabled(false);
            const QColor disabled = button.grab().toImage().pixelColor(6, 13);
            QCOMPARE(enabled, ToQColor(colours.ButtonColor));
            QVERIFY2(
                disabled.hsvSaturation() <= enabled.hsvSaturation() / 4,
                qPrintable(QStringLiteral("theme %1: %2 against %3").arg(theme).arg(disabled.name(), enabled.name())));
        }
    }
};

QTEST_MAIN(ArmedButtonTest)
#include "ArmedButtonTest.moc"
