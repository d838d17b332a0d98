/*
 * Builds the statistics dialog: a painted title, eleven label and value rows, a line under the
 * grid, the like button and Ok. ReadOnOpening asks the club session for the statistics in the
 * background; ShowValues turns the answer into the row texts, and paintEvent draws them. LikeClick
 * makes sure a passport nick exists before SendLike posts the vote. SendLike then handles the
 * answer: a refusal asks for another nick and sends again, other failures raise attention, and
 * success records the vote in the configuration. While a request runs, SetBusy shows the wait
 * cursor and UpdateEnabling turns both buttons off.
 */
#include "club/ui/TFStat.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "club/ClubSession.h"
#include "club/TextChecks.h"
#include "club/ui/ClubWindowLook.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Configuration.h"

namespace korvel {

namespace {

constexpr int kTitleHeight = 60;
constexpr int kGridTop = 72;
constexpr int kRowHeight = 28;
constexpr int kGridLeft = 15;
// 520 - 2 × 15 = 490 px wide; the eleven 28-px rows start at y 72 and end at 72 + 308 = 380.
constexpr int kGridWidth = TFStat::kClientWidth - 2 * kGridLeft;
constexpr int kValueColumn = 330;  // from the grid's left edge

// Row order for labels and values: ShowValues puts Stat1..Stat3 in rows 0..2, Stat4 in row 3 and
// StatX[0..6] in rows 4..10, so this table must keep the same order and exactly kRows entries.
const TLangText* const kRowTexts[TFStat::kRows] = {
    &kTxtNumberOfStarts,    &kTxtNumberOfUniqueStarts, &kTxtLikes,          &kTxtLastLike,
    &kTxtPlayedGamesWithPC, &kTxtManWonQuan,           &kTxtPCWonQuan,      &kTxtDrawnGamesQuan,
    &kTxtManWonScore,       &kTxtPCWonScore,           &kTxtPlayedGamesNet,
};

// Rows 0..1 rose, 2..3 green, the rest blue, each running to white.
QColor RowColour(int row) {
    // Rows 0..1 are the start counts, 2..3 the likes and the last liker.
    if (row < 2) return QColor(0xFF, 0xCC, 0xCC);
    if (row < 4) return QColor(0xCC, 0xFF, 0xCC);
    return QColor(0xCC, 0xCC, 0xFF);
}

}  // namespace

TFStat::TFStat(ClubSession& club, Configuration& configuration, std::function<void()> writeConfiguration,
               Language language, int theme, QWidget* parent)
    : QDialog(parent),
      m_club(club),
      m_config(configuration),
      m_writeConfiguration(std::move(writeConfiguration)),
      m_language(language),
      m_theme(theme) {
    setObjectName(QStringLiteral("TFStat"));
    setWindowTitle(LangText(kTxtStatistics, language));
    setFixedSize(kClientWidth, kClientHeight);
    const TThemeColors& colours = ThemeColors(theme);

    m_since = new QLabel(LangText(kTxtStatisticSinceVersion, language), this);
    m_since->setObjectName(QStringLiteral("LabelSince"));
    m_since->setAlignment(Qt::AlignCenter);
    m_since->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 15, language, false, true));
    m_since->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colours.TextColor).name()));
    // Placed just under the grid: 72 + 11 × 28 + 6 = 386.
    m_since->setGeometry(kGridLeft, kGridTop + kRows * kRowHeight + 6, kGridWidth, 24);

    const QString buttonStyle = ClubButtonStyle(colours);
    m_like = new QPushButton(LangText(kTxtILikeThisGame, language), this);
    m_like->setObjectName(QStringLiteral("ButtonLike"));
    m_like->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 20, language, true, true));
    m_like->setStyleSheet(buttonStyle);
    // The like button's top is 520 - 96 = 424 and Ok's is 472, each 40 px high, leaving 8 px under
    // each.
    m_like->setGeometry(kGridLeft, kClientHeight - 96, kGridWidth, 40);
    connect(m_like, &QPushButton::clicked, this, &TFStat::LikeClick);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_ok->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 22, language, true, true));
    m_ok->setStyleSheet(buttonStyle);
    m_ok->setGeometry(kGridLeft, kClientHeight - 48, kGridWidth, 40);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The default prompt proposes the current nick in an input box; cancelling gives nullopt,
    // which ends the vote attempt without sending.
    m_askNick = [this](const QString& proposed) -> std::optional<QString> {
        bool ok = false;
        const QString nick = QInputDialog::getText(this, LangText(kTxtNick, m_language), LangText(kTxtNick, m_language),
                                                   QLineEdit::Normal, proposed, &ok);
        if (!ok) return std::nullopt;
        return nick;
    };
    // Sets the buttons from the configuration at once, so an earlier vote already leaves the like
    // button off.
    UpdateEnabling();
}

// Pops the wait cursor if the window goes away while a request is still marked busy.
TFStat::~TFStat() { SetBusy(false); }

// Dereferences the row's text entry, so `row` must be 0..kRows-1; a colon is appended for the
// label column.
QString TFStat::labelText(int row) const { return LangText(*kRowTexts[row], m_language) + QLatin1Char(':'); }

void TFStat::SetBusy(bool on) {
    // Without this guard a repeated SetBusy(true) would push a second override cursor that only
    // one restore would pop.
    if (on == m_busy) return;
    m_busy = on;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    UpdateEnabling();
}

void TFStat::UpdateEnabling() {
    // Off while a request runs or once a vote is stored; Ok is off only while busy.
    m_like->setEnabled(!m_busy && !m_config.StatsVoted);
    m_ok->setEnabled(!m_busy);
}

void TFStat::ReadOnOpening() {
    SetBusy(true);
    m_club.ReadStats(this, [this](const ClubResult<TVyxStat>& read) {
        // A failed read leaves m_stats as it was and only clears m_read, which ShowValues and
        // paintEvent turn into the "No Connect" row.
        m_read = read.ok();
        if (read) m_stats = read.value();
        ShowValues();
        SetBusy(false);
    });
}

void TFStat::ShowValues() {
    // Every row is cleared first, so after a failure rows 1..10 stay empty and only row 0 carries
    // the notice.
    m_values.fill(QString());
    if (!m_read) {
        m_values[0] = LangText(kTxtNoConnect, m_language);
    } else {
        const auto number = [](std::int64_t n) { return QString::number(n); };
        m_values[0] = number(m_stats.Stat1);
        m_values[1] = number(m_stats.Stat2);
        m_values[2] = number(m_stats.Stat3);
        // "#" is the club's "nobody yet".
        m_values[3] = m_stats.Stat4 == "#" ? QString() : QString::fromStdString(m_stats.Stat4);
        // StatX[0..6] fill rows 4..10, for example StatX[0] in row 4 (games with the PC).
        for (int k = 0; k < 7; ++k)
            m_values[static_cast<std::size_t>(4 + k)] = number(m_stats.StatX[static_cast<std::size_t>(k)]);
    }
    update();
}

void TFStat::LikeClick() {
    // Guards against a second click while a like is in flight and against voting twice.
    if (m_busy || m_config.StatsVoted) return;
    std::string nick = m_config.TopTenNick;
    // "Incognito" counts as no passport nick; the prompt repeats while ValidateText returns 1 and
    // ends only on cancel or another result.
    if (nick == "Incognito") {
        // A passport nick first: the like goes out under it.
        for (;;) {
            const auto typed = m_askNick(QString::fromStdString(nick));
            if (!typed) return;
            nick = typed->trimmed().toStdString();
            if (ValidateText(nick, TextKind::Nick) != 1) break;
        }
        // The accepted nick is shortened with FirstCharacters to 12 and stored in the
        // configuration before sending, so it survives even if the like later fails.
        m_config.TopTenNick = std::string(FirstCharacters(nick, 12));
        nick = m_config.TopTenNick;
    }
    SendLike(nick);
}

void TFStat::SendLike(const std::string& nick) {
    SetBusy(true);
    m_club.SendLike(nick, this, [this, nick](const ClubResult<>& sent) {
        // Busy is cleared first so the wait cursor is gone before any prompt and so a resending
        // SendLike can set busy again past the guard in SetBusy.
        SetBusy(false);
        // Any failure other than a refusal is only reported; StatsVoted stays false, so the like
        // button remains on for a later try.
        if (!sent && sent.failure().kind != ClubFailureKind::Refused) {
            emit attention(sent.Text(m_language));
            return;
        }
        if (!sent) {
            // The club refused the nick: another one, or the vote waits for a later click.
            std::string next = nick;
            // The refused nick is proposed again; cancelling leaves the vote unsent, and the
            // accepted replacement is stored and sent by a fresh SendLike.
            for (;;) {
                const auto typed = m_askNick(QString::fromStdString(next));
                if (!typed) return;
                next = typed->trimmed().toStdString();
                if (ValidateText(next, TextKind::Nick) != 1) break;
            }
            m_config.TopTenNick = std::string(FirstCharacters(next, 12));
            SendLike(m_config.TopTenNick);
            return;
        }
        // The vote is marked and written through the callback only after the club accepted it.
        m_config.StatsVoted = true;
        if (m_writeConfiguration) m_writeConfiguration();
        // The shown count rises by one and row 3 shows this nick, without reading the statistics
        // again; when the read failed, the "No Connect" row is kept.
        if (m_read) {
            ++m_stats.Stat3;
            m_stats.Stat4 = nick;
            ShowValues();
        }
        UpdateEnabling();
    });
}

void TFStat::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));

    // The title over its own gradient, the statistics icon at its left.
    const QRect title(0, 0, width(), kTitleHeight);
    GradientFill(p, title, ToQColor(colours.LabelColor), ToQColor(colours.ButtonShadowColor));
    p.drawPixmap(8, 6, QPixmap(PicturePath(QStringLiteral("Stat48"))));
    const QString worldStats = LangText(kTxtWorldStats, m_language);
    p.setFont(WindowFontForText(QStringLiteral("Comic Sans MS"), 30, m_language, worldStats, true));
    DrawShadowedCaption(p, title, worldStats, QColor(255, 255, 0));

    const QFont font = WindowFont(QStringLiteral("Comic Sans MS"), 16, m_language, true);
    p.setFont(font);
    for (int row = 0; row < kRows; ++row) {
        const QRect line(kGridLeft, kGridTop + row * kRowHeight, kGridWidth, kRowHeight);
        GradientFill(p, line, RowColour(row), Qt::white);
        p.setPen(QColor(150, 150, 170));
        p.drawRect(line.adjusted(0, 0, -1, -1));
        p.drawLine(line.left() + kValueColumn, line.top(), line.left() + kValueColumn, line.bottom());
        p.setPen(QColor(0, 0, 128));
        // The label box runs from 8 px inside the row to 4 px short of the divider at grid x 330:
        // the right side is cut by 490 - 330 + 4 = 164 px.
        p.drawText(line.adjusted(8, 0, -(kGridWidth - kValueColumn) - 4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   labelText(row));
        const QString value = m_values[static_cast<std::size_t>(row)];
        // The "No Connect" notice in row 0 is drawn in a brighter red than ordinary values.
        p.setPen(!m_read && row == 0 ? QColor(200, 0, 0) : QColor(128, 0, 0));
        const QRect cell = line.adjusted(kValueColumn + 6, 0, -8, 0);
        // The value cell spans grid x 336..482 (146 px), and longer values such as a long
        // last-liker nick end in an ellipsis.
        p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(value, Qt::ElideRight, cell.width()));
    }
}

}  // namespace korvel
