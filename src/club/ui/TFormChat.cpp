/*
 * Shows the club's chat list in a dialog. A ChatBoard widget paints the ten records, with a
 * message line, a send button, a passport button and Close below it, and an advert in the upper
 * corner. A timer fires every kTimerMs and reads the board quietly; each tick also shows the
 * advert again and allows one more message. SendChatMessage builds a record from the passport
 * fields in the configuration, posts it, and then reads the board with the wait cursor. m_busy
 * counts operations that show the wait cursor, m_reading counts board reads in flight, and
 * m_readSerial lets only the newest read change what is shown. The board holds references to
 * m_records and m_boardRead, so each repaint shows the dialog's current data.
 */
#include "club/ui/TFormChat.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include "club/ChatText.h"
#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/TextChecks.h"
#include "club/ui/ClubWindowLook.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/FlagPainting.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Configuration.h"

namespace korvel {

namespace {

constexpr int kBoardLeft = 10;
constexpr int kBoardTop = 60;
constexpr int kBoardWidth = 700;
constexpr int kBoardHeight = 500;
// Ten rows of 50 px fill the 500-px board; each row is two 25-px bands, the header above and the
// message text below.
constexpr int kRowHeight = 50;

const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The send button's picture: a paper plane.
QIcon SendIcon() {
    // Draws the icon at run time: a closed four-point outline for the plane and one line for its
    // fold.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plane;
    plane.moveTo(3, 15);
    plane.lineTo(29, 4);
    plane.lineTo(20, 28);
    plane.lineTo(15, 19);
    plane.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 90), 1.5));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(plane);
    p.drawLine(QPointF(15, 19), QPointF(29, 4));
    return QIcon(picture);
}

// A font of `pixelHeight` or smaller, so that `text` fits in `width`.
QFont FittingFont(const QString& text, int pixelHeight, int width, Language language) {
    QFont font = WindowFontForText(QStringLiteral("Comic Sans MS"), pixelHeight, language, text, true);
    // Steps the pixel size down one at a time until the text fits; the smallest size tried is 11,
    // so text still too wide at 11 px keeps that size and overflows its box.
    for (int h = pixelHeight; h > 10; --h) {
        font.setPixelSize(h);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) break;
    }
    return font;
}

}  // namespace

// The 700 x 500 board: ten rows of two bands, the messages from the bottom up.
class ChatBoard : public QWidget {
public:
    // Keeps references, not copies, so the owner's arrays must outlive the board; the dialog
    // passes its own members.
    ChatBoard(const std::array<TVyxRecord, 10>& records, const bool& read, Language language, QWidget* parent)
        : QWidget(parent), m_records(records), m_read(read), m_language(language) {
        setObjectName(QStringLiteral("ChatBoard"));
        setFixedSize(kBoardWidth, kBoardHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int k = 1; k <= 10; ++k) {
            // For k = 1 the upper band is y 0..24 and the lower y 25..49; for k = 10 they are y
            // 450..474 and 475..499.
            const QRect upper(0, kRowHeight * k - 50, kBoardWidth, 25);
            const QRect lower(0, kRowHeight * k - 25, kBoardWidth, 25);
            GradientFill(p, upper, QColor(255, 200, 200), Qt::white);
            GradientFill(p, lower, QColor(200, 200, 255), Qt::white);
            p.setBrush(Qt::NoBrush);
            p.setPen(kMaroon);
            p.drawRect(upper.adjusted(0, 0, -1, -1));
            p.setPen(kNavy);
            p.drawRect(lower.adjusted(0, 0, -1, -1));
        }
        // When the last read failed, only the empty bands and the notice in the top band are
        // drawn, whatever records were kept from before.
        if (!m_read) {
            const QString noConnect = LangText(kTxtNoConnect, m_language);
            p.setFont(WindowFontForText(QStringLiteral("Comic Sans MS"), 20, m_language, noConnect, true));
            p.setPen(QColor(200, 0, 0));
            p.drawText(QRect(0, 0, kBoardWidth, 25), Qt::AlignCenter, noConnect);
            return;
        }
        for (int i = 1; i <= 10; ++i) {
            const TVyxRecord& m = m_records[static_cast<std::size_t>(i - 1)];
            // A "#" nick marks an empty slot, which leaves its row blank.
            if (m.Nick == "#") continue;
            // Record 0 goes to the bottom row: i = 1 gives r = 10 and header top 500 - 46 = 454,
            // with its text line at 479; record 9 goes to the top row at 4.
            const int r = 11 - i;
            const int top = kRowHeight * r - 46;
            const QString number = QString::number(m.Score) + QLatin1Char('.');
            // The score number, for example "17.", is fitted into 52 px before the flag at x 60
            // and the face at x 80.
            p.setFont(FittingFont(number, 16, 52, m_language));
            p.setPen(QColor(255, 0, 0));
            p.drawText(QRect(5, top, 54, 20), Qt::AlignLeft | Qt::AlignTop, number);
            DrawFlag(p, m.Country, 60, top + 2);
            DrawFace(p, m.R07, 80, top - 1);
            const QString header = Q(ChatHeaderLine(m));
            p.setFont(FittingFont(header, 16, kBoardWidth - 110, m_language));
            p.setPen(kMaroon);
            p.drawText(QRect(105, top, kBoardWidth - 108, 22), Qt::AlignLeft | Qt::AlignTop, header);
            const QString text = Q(ChatMessageText(m));
            p.setFont(FittingFont(text, 16, kBoardWidth - 10, m_language));
            p.setPen(kNavy);
            // The message line is fitted to 690 px so it keeps inside the lower band of its row.
            p.drawText(QRect(5, kRowHeight * r - 21, kBoardWidth - 8, 22), Qt::AlignLeft | Qt::AlignTop, text);
        }
    }

private:
    const std::array<TVyxRecord, 10>& m_records;
    const bool& m_read;
    Language m_language;
};

// The advert in the upper right corner: hides itself when clicked.
class ChatAdvert : public QWidget {
public:
    explicit ChatAdvert(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ImageAdv"));
        setFixedSize(51, 51);
        setCursor(Qt::PointingHandCursor);
        // Hover attributes make Qt send HoverEnter and HoverLeave, which the event override turns
        // into repaints so the picture follows the mouse.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, QPixmap(PicturePath(underMouse() ? QStringLiteral("AdvButG") : QStringLiteral("AdvButR"))));
    }
    bool event(QEvent* e) override {
        // underMouse changes on these events but nothing repaints by itself, so the picture is
        // swapped here.
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
        return QWidget::event(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Hidden until Timer1Timer shows it again on the next tick.
        if (e->button() == Qt::LeftButton) hide();
    }
};

TFormChat::TFormChat(ClubSession& club, const Configuration& configuration, std::function<void()> openPassport,
                     Language language, int theme, QWidget* parent)
    : QDialog(parent),
      m_club(club),
      m_config(configuration),
      m_openPassport(std::move(openPassport)),
      m_language(language),
      m_theme(theme) {
    setObjectName(QStringLiteral("TFormChat"));
    setWindowTitle(LangText(kTxtVyxGamesChat, language));
    setFixedSize(kClientWidth, kClientHeight);
    const TThemeColors& colours = ThemeColors(theme);

    // Passes the dialog's own record array and read flag by reference, so updating them and
    // calling m_board->update() is enough to refresh.
    m_board = new ChatBoard(m_records, m_boardRead, language, this);
    m_board->move(kBoardLeft, kBoardTop);
    m_advert = new ChatAdvert(this);
    m_advert->move(kClientWidth - 61, 4);

    // 60 + 500 + 8 = 568; the buttons row below starts at 568 + 42 = 610.
    const int fieldTop = kBoardTop + kBoardHeight + 8;
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EditMessage"));
    m_edit->setMaxLength(kChatMessageLength);
    m_edit->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 16, language, true));
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }"
                                         "QLineEdit:disabled { background: rgb(215, 215, 215); color: gray; }")
                              .arg(ToQColor(colours.EditColor).name(), ToQColor(colours.TextColor).name()));
    // The line is 640 px wide (x 10..649), and the send button at x 10 + 700 - 52 = 658 leaves an
    // 8-px gap.
    m_edit->setGeometry(kBoardLeft, fieldTop, kBoardWidth - 60, 34);
    connect(m_edit, &QLineEdit::returnPressed, this, &TFormChat::SendChatMessage);

    const QString buttonStyle = ClubButtonStyle(colours);
    m_send = new QPushButton(this);
    m_send->setObjectName(QStringLiteral("ButtonSend"));
    m_send->setIcon(SendIcon());
    m_send->setIconSize(QSize(28, 28));
    m_send->setStyleSheet(buttonStyle);
    m_send->setGeometry(kBoardLeft + kBoardWidth - 52, fieldTop, 52, 34);
    connect(m_send, &QPushButton::clicked, this, &TFormChat::SendChatMessage);

    const int buttonsTop = fieldTop + 42;
    const QFont buttonFont = WindowFont(QStringLiteral("Comic Sans MS"), 20, language, true, true);
    m_passport = new QPushButton(LangText(kTxtPassport, language), this);
    m_passport->setObjectName(QStringLiteral("ButtonPassport"));
    m_passport->setFont(buttonFont);
    m_passport->setStyleSheet(buttonStyle);
    m_passport->setGeometry(kBoardLeft, buttonsTop, kBoardWidth / 2 - 5, 34);
    connect(m_passport, &QPushButton::clicked, this, &TFormChat::PassportClick);
    // Without a passport window to open there is nothing to press.
    m_passport->setVisible(static_cast<bool>(m_openPassport));
    m_close = new QPushButton(LangText(kTxtClose, language), this);
    m_close->setObjectName(QStringLiteral("ButtonClose"));
    m_close->setFont(buttonFont);
    m_close->setStyleSheet(buttonStyle);
    m_close->setGeometry(kBoardLeft + kBoardWidth / 2 + 5, buttonsTop, kBoardWidth / 2 - 5, 34);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &TFormChat::Timer1Timer);
    // The timer starts with the window; the first reading comes from the timer or from a caller of
    // DrawChat.
    m_timer->start();
    UpdateEnabling();
}

// Each BeginBusy is undone, so the override cursor is popped if the window closes while a read or
// send is still counted.
TFormChat::~TFormChat() {
    while (m_busy > 0) EndBusy();
}

QWidget* TFormChat::board() const { return m_board; }
QWidget* TFormChat::advert() const { return m_advert; }

bool TFormChat::PassportValid() const {
    // Both the nick and the city must score at least 2 with ValidateText; otherwise sending stays
    // off.
    return ValidateText(m_config.TopTenNick, TextKind::Nick) >= 2 &&
           ValidateText(m_config.TopTenCity, TextKind::City) >= 2;
}

void TFormChat::UpdateEnabling() {
    // Sending is open only with a valid passport, no message sent yet in this timer interval and
    // no counted operation running.
    const bool open = PassportValid() && !m_sentThisTick && m_busy == 0;
    m_edit->setEnabled(open);
    m_send->setEnabled(open);
}

void TFormChat::BeginBusy() {
    // Only the first of several nested operations pushes the cursor, and only the last EndBusy
    // pops it, keeping the cursor stack balanced.
    if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateEnabling();
}

void TFormChat::EndBusy() {
    // An unmatched EndBusy is ignored, so the count never goes below zero.
    if (m_busy == 0) return;
    if (--m_busy == 0) QApplication::restoreOverrideCursor();
    UpdateEnabling();
}

void TFormChat::Timer1Timer() {
    m_advert->show();
    // Clearing the flag reopens sending, which allows at most one message per timer interval.
    m_sentThisTick = false;
    UpdateEnabling();
    // A reading still under way (a slow club) is not doubled; a sending reads the board when it is done.
    if (m_reading == 0 && m_busy == 0) ReadBoard(true);
}

void TFormChat::PassportClick() {
    if (m_openPassport) m_openPassport();
    // Re-reads the configuration, so the send controls follow whatever passport fields it holds
    // after the passport window.
    UpdateEnabling();
}

void TFormChat::DrawChat() { ReadBoard(false); }

void TFormChat::ReadBoard(bool quiet) {
    // Quiet reads from the timer neither show the wait cursor nor disable sending; DrawChat's
    // reads do both.
    if (!quiet) BeginBusy();
    ++m_reading;
    // Each read takes a new serial; an answer whose serial is no longer the newest is dropped, yet
    // it still decrements m_reading and ends its busy state.
    const int serial = ++m_readSerial;
    m_club.ReadWorldList(kChatListNumber, this,
                         [this, quiet, serial](const ClubResult<std::array<TVyxRecord, 10>>& read) {
                             --m_reading;
                             if (serial == m_readSerial) {
                                 m_boardRead = read.ok();
                                 // A failed read only clears m_boardRead; the old records stay in
                                 // m_records but are not drawn.
                                 if (read) m_records = read.value();
                                 m_board->update();
                             }
                             if (!quiet) EndBusy();
                         });
}

void TFormChat::SendFailed(const ClubFailure& failure) { emit attention(failure.Text(m_language)); }

void TFormChat::SendChatMessage() {
    // Return and the button both lead here, so the enabled check stops a send that UpdateEnabling
    // has ruled out.
    if (m_busy > 0 || !m_edit->isEnabled()) return;
    const QString typed = m_edit->text();
    if (typed.isEmpty()) return;
    TVyxRecord message;
    message.Nick = m_config.TopTenNick;
    message.City = m_config.TopTenCity;
    message.Country = m_config.TopTenCountry;
    message.R07 = m_config.TopTenSex;
    message.R08 = std::string(kWorldEntryVersion);
    // The text goes through SanitizeChatText before it is stored in the record.
    message.R10 = SanitizeChatText(typed.toStdString());
    const QDateTime now = QDateTime::currentDateTime();
    // The time tag uses the local clock, in the order hour, minute, second, day, month, year.
    message.R09 = ChatTimeTag({now.time().hour(), now.time().minute(), now.time().second(), now.date().day(),
                               now.date().month(), now.date().year()});
    BeginBusy();
    m_club.PostChat(message, this, [this](const ClubResult<>& sent) {
        // Busy ends before the result is checked, so a failure also turns the wait cursor off and
        // enables sending again.
        EndBusy();
        // On failure the typed text stays in the line for another try, and only attention is
        // raised.
        if (!sent) return SendFailed(sent.failure());
        m_edit->clear();
        // This keeps sending off until the next timer tick, even after the board reading that
        // follows has finished.
        m_sentThisTick = true;
        m_advert->hide();
        UpdateEnabling();
        // DrawChat reads the board with the wait cursor, so the new message appears once the club
        // returns the list.
        DrawChat();
    });
}

void TFormChat::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));
    p.drawPixmap(10, 6, QPixmap(PicturePath(QStringLiteral("GChat048"))));
    // The caption in the theme's label colour.
    const QString caption = LangText(kTxtVyxGamesChat, m_language);
    p.setFont(WindowFontForText(QStringLiteral("Comic Sans MS"), 30, m_language, caption, true));
    // The caption is centred between the 66-px margins, which keeps it clear of the chat icon on
    // the left and the advert on the right.
    DrawShadowedCaption(p, QRect(66, 6, kClientWidth - 2 * 66, 48), caption, ToQColor(colours.LabelColor));
}

}  // namespace korvel
