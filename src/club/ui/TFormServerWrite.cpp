/*
 * Sends the player's series score to this game's world list under the passport, then shows the
 * place the club gives back. On the first show, a passport still holding the nick "Incognito"
 * opens the passport window first. The send button is enabled only while the passport passes the
 * Nick and City checks, nothing is pending, and no send has succeeded yet. So a window sends at
 * most one entry, and a failed send can be tried again. PaintSummary redraws the passport, the
 * score and the place into an image that paintEvent copies.
 */
#include "club/ui/TFormServerWrite.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/TextChecks.h"
#include "club/ui/TFormServerInfo.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/FlagPainting.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/TFormLink.h"
#include "storage/Configuration.h"

namespace korvel {

namespace {

const QString kFamily = QStringLiteral("Comic Sans MS");
constexpr int kButtonsHeight = 45;

}  // namespace

TFormServerWrite::TFormServerWrite(ClubSession& club, Configuration& configuration, int worldScore, Language language,
                                   int theme, QWidget* parent)
    : QDialog(parent),
      m_club(club),
      m_config(configuration),
      m_language(language),
      m_theme(theme),
      m_score(worldScore) {
    setObjectName(QStringLiteral("TFormServerWrite"));
    setWindowTitle(LangText(kTxtWorldTopTen, language));
    setFixedSize(kPictureWidth, kPictureHeight + kButtonsHeight);
    const TThemeColors& colors = ThemeColors(theme);
    const auto button = [&](const QString& name, const TLangText& caption, int x) {
        auto* b = new ArmedButton(LangText(caption, language), this);
        b->setObjectName(name);
        const QFont font = WindowFont(kFamily, 17, language, true);
        b->setFonts(font, font);
        b->setThemeColours(colors);
        b->setGeometry(x, kPictureHeight + 4, 99, kButtonsHeight - 10);
        return b;
    };
    m_send = button(QStringLiteral("ButtonSend"), kTxtSend, 6);
    m_passport = button(QStringLiteral("ButtonPassport"), kTxtPassport, 108);
    m_close = button(QStringLiteral("ButtonClose"), kTxtClose, 210);
    connect(m_send, &QPushButton::clicked, this, &TFormServerWrite::Send);
    connect(m_passport, &QPushButton::clicked, this, &TFormServerWrite::OpenPassport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_picture = QImage(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    UpdateSend();
    PaintSummary();
}

TFormServerWrite::~TFormServerWrite() {
    // A window destroyed with a write still pending restores the wait cursor set by Send.
    if (m_busy) QApplication::restoreOverrideCursor();
}

void TFormServerWrite::ShowWorldSubmission(ClubSession& club, Configuration& configuration, int worldScore,
                                           Language language, int theme, QWidget* parent) {
    TFormServerWrite window(club, configuration, worldScore, language, theme, parent);
    window.exec();
}

void TFormServerWrite::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show runs the passport check.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // A passport that was never filled in is asked for before anything goes out under it.
    if (m_config.TopTenNick == "Incognito") {
        // The passport opens from the event loop after the show is done, so this window appears
        // before the modal passport goes over it.
        QTimer::singleShot(0, this, &TFormServerWrite::OpenPassport);
    }
}

void TFormServerWrite::OpenPassport() {
    TFormServerInfo::ShowPassport(m_config, m_language, m_theme, this);
    UpdateSend();
    PaintSummary();
}

void TFormServerWrite::UpdateSend() {
    const bool passport = ValidateText(m_config.TopTenNick, TextKind::Nick) >= 2 &&
                          ValidateText(m_config.TopTenCity, TextKind::City) >= 2;
    // A passport passes on yellow or green, as in the passport window itself.
    m_send->setEnabled(passport && !m_sent && !m_busy);
    m_passport->setEnabled(!m_busy);
    m_close->setEnabled(!m_busy);
}

void TFormServerWrite::Send() {
    // Guards against a second call while a write is out or after one has succeeded.
    if (m_busy || m_sent) return;
    TVyxRecord entry;
    entry.Nick = m_config.TopTenNick;
    entry.City = m_config.TopTenCity;
    entry.Country = m_config.TopTenCountry;
    entry.Score = m_score;
    entry.R07 = m_config.TopTenSex;
    // R09 and R10 are sent as "#".
    entry.R09.assign(1, '#');
    entry.R10.assign(1, '#');
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateSend();
    m_club.WriteWorldEntry(kClubGameId, entry, this, [this](const ClubResult<std::uint64_t>& place) {
        m_busy = false;
        QApplication::restoreOverrideCursor();
        if (place) {
            // m_sent now keeps the send button disabled for the rest of the window's life.
            m_place = static_cast<int>(place.value());
            m_sent = true;
            UpdateSend();
            PaintSummary();
            return;
        }
        // On failure, m_sent stays false, so the button comes back for another try.
        UpdateSend();
        TFormLink::ShowAttention(this, m_language, place.Text(m_language));
    });
}

void TFormServerWrite::PaintSummary() {
    const TThemeColors& colors = ThemeColors(m_theme);
    QPainter p(&m_picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The gradient covers the whole image, so any earlier summary is painted over.
    GradientFill(p, m_picture.rect(), ToQColor(colors.DialogGradientTop), ToQColor(colors.DialogGradientBottom));
    p.drawPixmap(0, 0,
                 QPixmap(PicturePath(QStringLiteral("GSvitokBg")))
                     .scaled(kPictureWidth, kPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QColor heading(120, 40, 10), ink(40, 25, 5);
    const QFont headingFont = WindowFont(kFamily, 20, m_language, true);
    const QFont valueFont = WindowFont(kFamily, 22, m_language, true, true);
    const auto line = [&](int y, const QString& text, const QFont& font, const QColor& colour) {
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRect(20, y, kPictureWidth - 40, 30), Qt::AlignCenter, text);
        return p.fontMetrics().horizontalAdvance(text);
    };
    const QString nick = QString::fromStdString(m_config.TopTenNick);
    const QString city = QString::fromStdString(m_config.TopTenCity);
    line(50, LangText(kTxtNick, m_language), headingFont, heading);
    int width = line(80, nick, valueFont, ink);
    // The text is centred at x 315, so its right edge is at (630 + width) / 2. For example, a nick
    // 100 pixels wide puts the face at x 373, 8 pixels to the right of the text.
    DrawFace(p, m_config.TopTenSex, (kPictureWidth + width) / 2 + 8, 87);
    line(125, LangText(kTxtCountry, m_language) + QStringLiteral(" & ") + LangText(kTxtCity, m_language), headingFont,
         heading);
    width = line(155, city, valueFont, ink);
    DrawFlag(p, m_config.TopTenCountry, (kPictureWidth + width) / 2 + 8, 164);
    line(200, LangText(kTxtYourScore, m_language) + QLatin1Char(':'), headingFont, heading);
    line(230, QString::number(m_score), valueFont, ink);
    // m_place is set only by a successful write, so the place lines appear only after one.
    if (m_place != -1) {
        line(275, LangText(kTxtYourPlace, m_language) + QLatin1Char(':'), headingFont, heading);
        line(305, QString::number(m_place), valueFont, QColor(160, 0, 0));
    }
    p.end();
    update();
}

void TFormServerWrite::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colors = ThemeColors(m_theme);
    DialogBackground(p, rect(), colors);
    p.drawImage(0, 0, m_picture);
}

}  // namespace korvel
