#pragma once
// The message and confirmation window: shows the message chosen by `QuestionState` with its animation and
// buttons, and returns the button pressed (`QuestionAnswer`: 1 Ok or Yes, 2 To menu or No). It is modal,
// centred on its parent, and closes only through one of its buttons: in a question Enter is Yes and Escape
// is No; a result or a notice waits for its own button.

#include <QDialog>
#include <QString>

#include "game/QuestionState.h"

class QLabel;

namespace korvel {

class ArmedButton;
class FramePlayer;
class TVyxLabel;

class TFormQuest : public QDialog {
    Q_OBJECT

public:
    // `detail` completes states 3 and 4: the score and place line.
    explicit TFormQuest(QuestionState state, const QString& detail = QString(), QWidget* parent = nullptr);

    // Shows the window modally and returns `QuestionAnswer`.
    static int Ask(QWidget* parent, QuestionState state, const QString& detail = QString());

    QuestionState questionState() const { return m_state; }
    int questionAnswer() const { return m_answer; }
    QString messageText() const;
    QString animationName() const { return m_animationName; }
    ArmedButton* firstButton() const { return m_first; }
    ArmedButton* secondButton() const { return m_second; }

public slots:
    void reject() override;  // the close box does nothing; Escape answers No in a question

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(int value);

    QuestionState m_state = QuestionNone;
    int m_answer = 0;
    QString m_animationName;
    TVyxLabel* m_caption = nullptr;
    TVyxLabel* m_caption2 = nullptr;
    QLabel* m_text = nullptr;
    ArmedButton* m_first = nullptr;
    ArmedButton* m_second = nullptr;
    FramePlayer* m_animation = nullptr;
    int m_stopFrame = -1;
    bool m_animate = true;
    bool m_question = false;  // Yes and No
};

}  // namespace korvel
