#pragma once
// The attention window: the program's short messages, up to two lines and a link line, with an
// attention icon and an armed "Ok" button, on the theme's dialog gradient. Its width follows the widest line
// (never less than 400); the link line opens in the browser when clicked. Modal, centred on its parent,
// closed by "Ok" or Escape. The same window brings good news (a tick instead of the warning sign) and asks
// Yes/No questions (a question mark, "Yes" and "No": Enter is Yes, Escape and the close box No).

#include <QDialog>
#include <QPixmap>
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

    enum class Kind { Attention, News, Question };

    // `theme` 0 or 1; by default the theme the windows are shown in.
    TFormLink(const QString& line1, const QString& line2, const QString& link, Language language,
              QWidget* parent = nullptr, int theme = UiTheme(), Kind kind = Kind::Attention);

    // Shows the window modally and returns when it is closed.
    static void ShowAttention(QWidget* parent, Language language, const QString& line1,
                              const QString& line2 = QString(), const QString& link = QString(), int theme = UiTheme());
    // Good news: no warning sign.
    static void ShowNews(QWidget* parent, Language language, const QString& line1, const QString& line2 = QString(),
                         int theme = UiTheme());
    // A Yes/No question; true for Yes.
    static bool AskYesNo(QWidget* parent, Language language, const QString& line1, const QString& line2 = QString(),
                         int theme = UiTheme());

    // The client width for the widest of the three lines measured in the window's font.
    static int ClientWidthFor(int widestLine) { return widestLine + 59 >= 350 ? widestLine + 109 : kMinimumWidth; }

    QLabel* line(int index) const;  // 0, 1 the two lines, 2 the link line
    ArmedButton* okButton() const { return m_ok; }
    // "No" of a question (nothing otherwise); "Yes" is `okButton`.
    ArmedButton* noButton() const { return m_no; }
    Kind kind() const { return m_kind; }
    // The picture beside the lines: the warning sign "Attention48", a tick for good news, the question
    // mark "Help48".
    static QPixmap IconPicture(Kind kind);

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
    Kind m_kind;
    QLabel* m_icon = nullptr;
    QLabel* m_lines[3] = {};
    ArmedButton* m_ok = nullptr;
    ArmedButton* m_no = nullptr;
};

}  // namespace korvel
