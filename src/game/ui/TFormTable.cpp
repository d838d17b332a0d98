/*
 * Runs the club members window: five slot buttons, each with a "?" button, plus New player and
 * Cancel. The constructor builds them, and `Refresh` captions and enables them. A slot click opens
 * `TFormPw` in its local-member role through `AskMember`, copies the game it returns into `m_s`,
 * and accepts when the start was confirmed. While a club session is set and not out, slot 5 opens
 * the account window instead and may ask the server to start a rated game. During that request,
 * and while the account record is read, `m_busy` disables every button, shows a wait cursor and
 * blocks Escape and rejection. The server answers arrive in callbacks that hold a `QPointer` and
 * return at once if the window is gone.
 */
#include "game/ui/TFormTable.h"
#include "presentation/widgets/ThemePaint.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <memory>

#include "club/ClubRating.h"
#include "club/ClubSession.h"
#include "game/LocalTournament.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/TFormInfo.h"
#include "game/ui/TFormPw.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "texts/GuideTexts.h"

namespace korvel {

namespace {

// The "?" sits 2 px to the right of its slot button and is 30 px wide, so a row spans x 5 to 307
// of the 310 px window.
constexpr int kSlotWidth = 270;
constexpr int kButtonHeight = 30;
// This slot number (counted from 1) becomes the club account while `clubAccountShown()` holds.
constexpr int kClubSlot = 5;

// The club account's button has colours of its own in both themes: deep green, gold when the pointer is on it.
const QColor kClubButton(0x1B, 0x5E, 0x20);
const QColor kClubFont(0xFF, 0xF8, 0xE1);
const QColor kClubHot(0xFF, 0xC1, 0x07);
const QColor kClubHotFont(0x1B, 0x5E, 0x20);

}  // namespace

TFormTable::TFormTable(LocalTournament& tournament, std::string& playerName, int theme, QWidget* parent)
    : QDialog(parent), m_tournament(tournament), m_playerName(playerName), m_theme(theme) {
    setObjectName(QStringLiteral("FormTable"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    const TThemeColors& colours = ThemeColors(theme);
    const QFont font = UiFont(12);
    // The factory gives every button an empty caption and the theme's colours; `Refresh` sets the
    // captions later.
    auto makeButton = [&](const QString& name, const QRect& geometry) {
        auto* b = new ArmedButton(QString(), this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setFonts(font, font);
        b->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor),
                      ToQColor(colours.ButtonHotColor), ToQColor(colours.ButtonHotFontColor));
        return b;
    };
    for (int k = 1; k <= 5; ++k) {
        // Rows are 30 px apart from y = 5, so slot 5 spans 125 to 155, just above the welcome
        // animation at y = 160.
        const int top = 5 + (k - 1) * kButtonHeight;
        m_slot[k - 1] = makeButton(QStringLiteral("ButtonSlot%1").arg(k), QRect(5, top, kSlotWidth, kButtonHeight));
        m_info[k - 1] =
            makeButton(QStringLiteral("ButtonInfo%1").arg(k), QRect(5 + kSlotWidth + 2, top, 30, kButtonHeight));
        m_info[k - 1]->setText(QStringLiteral("?"));
        // `k` is captured by value, so each lambda keeps its own slot number from 1 to 5.
        connect(m_slot[k - 1], &QPushButton::clicked, this, [this, k] { SlotClick(k); });
        connect(m_info[k - 1], &QPushButton::clicked, this, [this, k] { InfoClick(k); });
    }
    m_new = makeButton(QStringLiteral("ButtonNew"), QRect(55, 225, 200, kButtonHeight));
    m_cancel = makeButton(QStringLiteral("ButtonCancel"), QRect(55, 255, 200, kButtonHeight));
    connect(m_new, &QPushButton::clicked, this, &TFormTable::NewPlayerClick);
    // Cancel goes through `reject` and then `done`, so it has no effect while the window is busy.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_welcome = new FramePlayer(this);
    m_welcome->setObjectName(QStringLiteral("RxGIFAnWelcome"));
    m_welcome->load(QStringLiteral("GWelcome"));
    m_welcome->move(105, 160);
    Refresh();
}

void TFormTable::Refresh() {
    setWindowTitle(Tx(kTxtMembersOfClub));
    m_new->setText(Tx(kTxtNewPlayer));
    m_cancel->setText(Tx(kTxtCancel));
    const TThemeColors& colours = ThemeColors(m_theme);
    const bool club = clubAccountShown();
    for (int k = 1; k <= 5; ++k) {
        const bool account = club && k == kClubSlot;
        // The account slot counts as in use even when local slot 5 has no member.
        const bool inUse = account || m_tournament.IsMember(k);
        // A free slot shows the free text, and both of its buttons are disabled below.
        QString caption = inUse ? QString::fromStdString(m_tournament.slot(k).Name).trimmed() : Tx(kTxtFreey);
        // The account shows the club nick, not the name stored in local slot 5.
        if (account) caption = QString::fromStdString(m_club->User().Nick);
        // A name in letters the interface language's face lacks takes a face that has them.
        const QFont font = GameFontForText(FontRole::Casual, 12, static_cast<Language>(UiLanguage()), caption);
        ArmedButton* b = m_slot[k - 1];
        b->setFonts(font, font);
        b->setText(caption);
        // The account's "?" shares its colours, so the pair reads as one.
        for (ArmedButton* button : {b, m_info[k - 1]}) {
            if (account)
                button->setColours(kClubButton, kClubFont, kClubHot, kClubHotFont);
            else
                button->setColours(ToQColor(colours.ButtonColor), ToQColor(colours.ButtonFontColor),
                                   ToQColor(colours.ButtonHotColor), ToQColor(colours.ButtonHotFontColor));
        }
        // Why the club account's slot opens the account window: rated play is chosen there.
        b->setToolTip(account ? Tx(kTxtClubSlotHint) : QString());
        // The click handlers check `m_busy` and membership again, so enabling is not the only
        // guard.
        b->setEnabled(inUse && !m_busy);
        m_info[k - 1]->setEnabled(inUse && !m_busy);
    }
    m_new->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
}

void TFormTable::setClub(ClubSession* club, std::function<void()> openAccount,
                         std::function<void(const QString&)> attention) {
    m_club = club;
    m_openAccount = std::move(openAccount);
    m_attention = std::move(attention);
    Refresh();
}

// With no club set, or with the club state `kClubOut`, slot 5 is the fifth local member.
bool TFormTable::clubAccountShown() const { return m_club && m_club->ClubState() != kClubOut; }

void TFormTable::SetBusy(bool busy) {
    m_busy = busy;
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // The refresh applies the new busy flag to the enabling of all twelve buttons.
    Refresh();
}

void TFormTable::keyPressEvent(QKeyEvent* event) {
    // While the server is asked the window stays: the answer decides whether a rated game starts.
    if (m_busy && event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

void TFormTable::showEvent(QShowEvent* event) {
    Refresh();
    // All buttons are disarmed on each showing, so none is still armed from a previous showing.
    for (ArmedButton* b : findChildren<ArmedButton*>()) b->disarm();
    // The animation restarts here; `done` stops and clears it.
    m_welcome->start();
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFormTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));
}

void TFormTable::done(int result) {
    // Only rejection is blocked while busy; the `accept` from a server callback comes after
    // `SetBusy(false)` and passes.
    if (m_busy && result == QDialog::Rejected) return;
    m_welcome->stop();
    m_welcome->clear();
    QDialog::done(result);
}

void TFormTable::AskMember(int slot) {
    // The slot is set before `TFormPw` is built, because that window takes the slot from the setup
    // it is given.
    m_s.GameSlot = slot;
    TFormPw pw(m_s, m_tournament, m_playerName, m_theme, this);
    pw.exec();
    // The whole setup is taken back whether or not the start was confirmed; only a confirmed start
    // closes this window.
    m_s = pw.chosen();
    if (m_s.StartConfirmed) accept();
}

void TFormTable::SlotClick(int k) {
    if (m_busy) return;
    // The club account is checked first, so slot 5 opens the account window even when a local
    // member holds slot 5.
    if (k == kClubSlot && clubAccountShown()) return ClubAccountClick();
    if (!m_tournament.IsMember(k)) return;
    AskMember(k);
}

void TFormTable::InfoClick(int k) {
    if (m_busy) return;
    if (k == kClubSlot && clubAccountShown()) return ClubAccountInfo();
    if (!m_tournament.IsMember(k)) return;
    std::unique_ptr<TFormInfo> info(TFormInfo::ForPlayer(m_tournament.slot(k), m_theme, this));
    info->exec();
}

void TFormTable::ClubAccountClick() {
    // Cleared first, so an earlier confirmation cannot carry over when no rated game starts.
    m_s.StartConfirmed = false;
    if (m_openAccount) m_openAccount();
    // Closed without "Play global rating": nothing starts and the window stays.
    if (!m_club || m_club->ClubState() != kClubRated) return Refresh();
    SetBusy(true);
    // The QPointer becomes null if the window is destroyed before the server answers, and the
    // callback then does nothing.
    QPointer<TFormTable> self(this);
    // The session pointer is copied so that the callback does not reach it through `self`.
    ClubSession* club = m_club;
    club->StartRatedGame([self, club](const ClubResult<>& started) {
        if (!self) return;
        // Busy is cleared before either outcome, so the buttons come back and `done` works again.
        self->SetBusy(false);
        if (!started) {
            // The account counts as logged out: slot 5 is the fifth member again.
            if (self->m_attention) self->m_attention(Tx(*started.failure().told));
            self->m_s.StartConfirmed = false;
            return self->Refresh();
        }
        const std::string& nick = club->User().Nick;
        // The server's game is stored in the account slot, so the own name below is read from that
        // slot in the same way as for a local member.
        self->m_tournament.club().Slots[kClubAccountSlot] = GameToSlot(nick, club->Game());
        self->m_s.GameSlot = kClubAccountSlot;
        self->m_s.OwnName = self->m_tournament.slot(kClubAccountSlot).Name;
        self->m_s.StartConfirmed = true;
        self->accept();
    });
}

void TFormTable::ClubAccountInfo() {
    // No `clubAccountShown` check here, because `InfoClick` calls this only after making that
    // check.
    SetBusy(true);
    QPointer<TFormTable> self(this);
    ClubSession* club = m_club;
    club->ReadGameRecord([self, club](const ClubResult<TVyxGame>& read) {
        if (!self) return;
        self->SetBusy(false);
        if (!read) {
            if (self->m_attention) self->m_attention(Tx(*read.failure().told));
            return;
        }
        // The slot is filled with the record just read before the info window shows it.
        self->m_tournament.club().Slots[kClubAccountSlot] = GameToSlot(club->User().Nick, club->Game());
        std::unique_ptr<TFormInfo> info(
            TFormInfo::ForPlayer(self->m_tournament.slot(kClubAccountSlot), self->m_theme, self));
        info->exec();
    });
}

// `kNewMemberSlot` makes the connection window ask for a new name and the password twice.
void TFormTable::NewPlayerClick() { AskMember(kNewMemberSlot); }

}  // namespace korvel
