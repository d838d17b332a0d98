/*
 * Builds a modal message or question window from the layout that `LayoutOfQuestion` gives for a
 * `QuestionState`, and records which button ended it. The constructor picks one of three
 * arrangements by `layout.kind`: a large caption with Ok and To menu for a result, two captions
 * with Ok for a top-ten entry, or a word-wrapped text with Yes and No or with Ok. Every button
 * click goes through `answer`, which stores the value before `done`. `closeEvent` refuses a close
 * while no answer is stored, and `reject` is empty. `showEvent` resets the answer and restarts the
 * animation on every showing, and `Ask` wraps construction, `exec` and reading the answer.
 */
#include "game/ui/TFormQuest.h"
#include "presentation/widgets/ThemePaint.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "game/QuestionState.h"
#include "game/ui/BoardPictures.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/UiText.h"

namespace korvel {

// `detail` is read only by the top-ten arrangement, where it becomes the second caption.
TFormQuest::TFormQuest(QuestionState state, const QString& detail, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("FormQuest"));
    setModal(true);
    setWindowTitle(Tx(kTxtTheMessage));
    const QuestionLayout layout = LayoutOfQuestion(state);
    // A layout without a first text gets an empty caption instead of a null dereference.
    const QString firstText = layout.firstText != nullptr ? Tx(*layout.firstText) : QString();
    m_animationName = QString::fromLatin1(layout.animation);
    m_stopFrame = layout.stopFrame;
    m_animate = layout.animate;
    setFixedSize(layout.clientWidth, layout.clientHeight);

    QFont font = UiFont(12);
    const int textLeft = 120;
    // Texts start after a 120 px animation column and keep a 10 px right margin, so a 400 px wide
    // window leaves 400 - 120 - 10 = 270 px of text.
    const int textWidth = layout.clientWidth - textLeft - 10;
    switch (layout.kind) {
        case QuestionKind::Result:
            m_caption = new TVyxLabel(this);
            font.setPointSize(24);
            m_caption->setFont(font);
            m_caption->setAlign(TVyxLabel::DCenter);
            m_caption->setGeometry(textLeft, 10, textWidth, 50);
            m_caption->setCaption(firstText);
            FitCaption(m_caption);
            m_first = new ArmedButton(QStringLiteral("Ok"), this);
            m_second = new ArmedButton(Tx(kTxtToMenu), this);
            break;
        case QuestionKind::TopTen:
            m_caption = new TVyxLabel(this);
            m_caption2 = new TVyxLabel(this);
            font.setPointSize(20);
            m_caption->setFont(font);
            font.setPointSize(14);
            m_caption2->setFont(font);
            m_caption->setAlign(TVyxLabel::DCenter);
            m_caption2->setAlign(TVyxLabel::DCenter);
            m_caption->setGeometry(textLeft, 8, textWidth, 44);
            m_caption2->setGeometry(textLeft, 54, textWidth, 30);
            m_caption->setCaption(firstText);
            m_caption2->setCaption(detail);
            FitCaption(m_caption);
            FitCaption(m_caption2);
            m_first = new ArmedButton(QStringLiteral("Ok"), this);
            break;
        case QuestionKind::YesNo:
        case QuestionKind::Notice: {
            m_text = new QLabel(this);
            m_text->setObjectName(QStringLiteral("LabelText"));
            m_text->setWordWrap(true);
            font.setPointSize(12);
            m_text->setFont(font);
            QString text = firstText;
            // With `oneLine` the second text follows the first after a space; otherwise it starts
            // a new line.
            if (layout.secondText != nullptr)
                text += (layout.oneLine ? QStringLiteral(" ") : QStringLiteral("\n")) + Tx(*layout.secondText);
            m_text->setText(text);
            // The text box stops 50 px above the bottom, which leaves room for the 32 px buttons
            // placed 40 px above the bottom.
            m_text->setGeometry(textLeft, 6, textWidth, layout.clientHeight - 50);
            // Only a YesNo layout sets this flag, and `keyPressEvent` maps Enter and Escape only
            // when it is set.
            m_question = layout.kind == QuestionKind::YesNo;
            if (m_question) {
                m_first = new ArmedButton(Tx(kTxtYes), this);
                m_second = new ArmedButton(Tx(kTxtNo), this);
            } else {
                m_first = new ArmedButton(QStringLiteral("Ok"), this);
            }
            break;
        }
    }
    // Every branch creates `m_first`, so it needs no null check here; only Result and YesNo create
    // `m_second`.
    m_first->setObjectName(QStringLiteral("ButtonFirst"));
    const int buttonTop = layout.clientHeight - 40;
    if (m_second) {
        m_second->setObjectName(QStringLiteral("ButtonSecond"));
        // The two 120 px buttons sit 20 px apart, symmetric about the middle of the text column:
        // with a text width of 270 the middle is 255, and the buttons start at 125 and 265.
        const int mid = textLeft + textWidth / 2;
        m_first->setGeometry(mid - 130, buttonTop, 120, 32);
        m_second->setGeometry(mid + 10, buttonTop, 120, 32);
        connect(m_second, &QPushButton::clicked, this, [this] { answer(AnswerSecond); });
    } else {
        // A lone button is centred in the same way: 255 - 60 = 195 for a text width of 270.
        m_first->setGeometry(textLeft + textWidth / 2 - 60, buttonTop, 120, 32);
    }
    connect(m_first, &QPushButton::clicked, this, [this] { answer(AnswerFirst); });
    // The theme's colours: caption labels, plain text and the buttons.
    const TThemeColors& theme = ThemeColors(UiTheme());
    // Null entries are skipped because the caption labels exist only in the Result and TopTen
    // kinds.
    for (TVyxLabel* label : {m_caption, m_caption2})
        if (label) label->setFontColor(ToQColor(theme.LabelColor));
    if (m_text) m_text->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(theme.TextColor).name()));
    for (ArmedButton* b : {m_first, m_second})
        if (b) {
            b->setFonts(UiFont(12), UiFont(12));
            b->setThemeColours(theme);
        }

    // The animation stands left of the texts, centred in the height of the window.
    m_animation = new FramePlayer(this);
    m_animation->setObjectName(QStringLiteral("RxGIFAnimator1"));
    m_animation->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame size is known only after a successful load. The frame is centred in the 120 px
    // column, so an 80 px wide frame goes to x = 20.
    if (m_animation->load(m_animationName)) {
        const QSize frame = m_animation->frameSize();
        m_animation->move((textLeft - frame.width()) / 2, (layout.clientHeight - frame.height()) / 2);
    }
}

QString TFormQuest::messageText() const {
    if (m_text) return m_text->text();
    QString text = m_caption ? m_caption->caption() : QString();
    if (m_caption2) text += QStringLiteral("\n") + m_caption2->caption();
    return text;
}

void TFormQuest::showEvent(QShowEvent* event) {
    // Reset on each showing, so a window shown again starts with no answer and `closeEvent` blocks
    // closing until a button is pressed.
    m_answer = AnswerNone;
    m_first->disarm();
    if (m_second) m_second->disarm();
    if (parentWidget()) {
        const QWidget* top = parentWidget()->window();
        // The window is centred on the parent's top-level window, not on the parent widget itself.
        move(top->geometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    // A draw shows frame 0 at rest; the others run once to their stop frame, or loop without one.
    m_animation->setCurrentFrame(0);
    if (!m_animate) {
        m_animation->stop();
    } else if (m_stopFrame >= 0) {
        m_animation->playTo(m_stopFrame);
    } else {
        m_animation->setLoop(true);
        m_animation->start();
    }
}

void TFormQuest::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DialogBackground(p, rect(), ThemeColors(UiTheme()));
}

// The value is stored before `done` so that `questionAnswer` can read it after `exec` returns;
// `done` also makes it the exec result.
void TFormQuest::answer(int value) {
    m_answer = value;
    done(value);
}

// QDialog's own key handling sends Escape here, so in a result or a notice Escape has no effect;
// in a question, `keyPressEvent` handles Escape before it gets here.
void TFormQuest::reject() {}

void TFormQuest::keyPressEvent(QKeyEvent* event) {
    // Results and notices fall back to QDialog's handling of all keys.
    if (!m_question) return QDialog::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return answer(AnswerFirst);
        case Qt::Key_Escape: return answer(AnswerSecond);
        default: return QDialog::keyPressEvent(event);
    }
}

void TFormQuest::closeEvent(QCloseEvent* event) {
    // The close box and any other close request are ignored until `answer` has stored a value.
    if (m_answer == AnswerNone) event->ignore();
}

int TFormQuest::Ask(QWidget* parent, QuestionState state, const QString& detail) {
    TFormQuest form(state, detail, parent);
    form.exec();
    // The stored answer is returned, not the result code of `exec`.
    return form.questionAnswer();
}

}  // namespace korvel
