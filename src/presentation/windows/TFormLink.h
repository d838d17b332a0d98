#pragma once
// The attention window: the program's short messages, up to two lines and a link line, with an
// attention icon and an armed "Ok" button, on the theme's dialog gradient. Its width follows the widest line
// (never less than 400); the link line opens in the browser when clicked. Modal, centred on its parent,
// closed by "Ok" or Escape.

#include <QDialog>
#include <QString>

#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "texts/Texts.h"

class QLabel;
class QPushButton;

namespace korvel {

class TFormLink : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientHeight = 90;
    static constexpr int kMinimumWidth = 400;

    static constexpr int kButtonWidth = 120;

    // `theme` 0 or 1; by default the theme the windows are shown in.
    TFormLink(const QString& line1, const QString& line2, const QString& link, Language language,
              QWidget* parent = nullptr, int theme = UiTheme());

    // Shows the window modally and returns when it is closed.
    static void ShowAttention(QWidget* parent, Language language, const QString& line1,
                              const QString& line2 = QString(), const QString& link = QString(), int theme = UiTheme());

    // The client width for the widest of the three lines measured in the window's font.
    static int ClientWidthFor(int widestLine) { return widestLine + 59 >= 350 ? widestLine + 109 : kMinimumWidth; }

    QLabel* line(int index) const;  // 0, 1 the two lines, 2 the link line
    ArmedButton* okButton() const { return m_ok; }

    // Whether a link line may be handed to the system: web addresses only.
    static bool IsOpenableLink(const QString& link);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arrange();

    Language m_language;
    int m_theme;
    QLabel* m_icon = nullptr;
    QLabel* m_lines[3] = {};
    ArmedButton* m_ok = nullptr;
};

}  // namespace korvel
