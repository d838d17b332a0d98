/*
 * Shows one of the three world lists, painted into an off-screen image that a child canvas copies
 * on each paint. Redraw sends three club readings for the chosen list: the ten rows, the game
 * count and the own rows. It clears the old results, and each answer fills its part and repaints.
 * A generation counter discards answers from an earlier Redraw, and a busy counter disables the
 * buttons and shows a wait cursor until all answers of every reading are in. The chosen list is a
 * file-level value, so it carries over to the next window opened in the same run.
 */
#include "club/ui/TFormServerRead.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "club/ClubSession.h"
#include "club/ui/TFormServerInfo.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/FlagPainting.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Configuration.h"

namespace korvel {

namespace {

const QString kFamily = QStringLiteral("Comic Sans MS");
constexpr int kButtonsHeight = 45;
const QColor kInk(70, 35, 5);
const QColor kOwnInk(20, 70, 20);

// Shared by every window of this class for the whole run. SetWorldListKind keeps it between 1 and
// kListCount.
int s_worldListKind = 1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Draws a text left-aligned in `box`: in the painter's font when it fits, else in a smaller one, and cut
// with "..." only when even the smallest is too wide.
void DrawFitted(QPainter& p, const QRect& box, const QString& text) {
    const QFont font = p.font();
    QFont smaller = font;
    // Steps down 2 pixels at a time and stops at the first size that fits. For example, from 20 it
    // tries 20, 18, 16, 14 and 12; if none fits, it stays at 12 and the text is elided. A font
    // sized in points has a pixelSize of -1, so the loop does not run and the text is only elided.
    for (int pixels = font.pixelSize(); pixels >= 12; pixels -= 2) {
        smaller.setPixelSize(pixels);
        p.setFont(smaller);
        if (p.fontMetrics().horizontalAdvance(text) <= box.width()) break;
    }
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
    // Restores the caller's font, because the loop left the painter on the last size it tried.
    p.setFont(font);
}

}  // namespace

TFormServerRead::TFormServerRead(ClubSession& club, Configuration& configuration, Language language, int theme,
                                 QWidget* parent)
    : QDialog(parent), m_club(club), m_config(configuration), m_language(language), m_theme(theme) {
    setObjectName(QStringLiteral("TFormServerRead"));
    setWindowTitle(LangText(kTxtWorldTopTen, language));
    setFixedSize(kPictureWidth, kPictureHeight + kButtonsHeight);
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("WorldPicture"));
    m_canvas->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    // Mouse tracking delivers MouseMove without a button held, so the hover cursor in eventFilter
    // can follow the icons.
    m_canvas->setMouseTracking(true);
    // The canvas's paint and mouse events are handled by eventFilter, which draws m_picture.
    m_canvas->installEventFilter(this);

    const TThemeColors& colors = ThemeColors(theme);
    const auto button = [&](const QString& name, const QString& caption, int x) {
        auto* b = new ArmedButton(caption, this);
        b->setObjectName(name);
        const QFont font = WindowFont(kFamily, 20, language, true);
        b->setFonts(font, font);
        b->setThemeColours(colors);
        b->setGeometry(x, kPictureHeight + 4, 170, kButtonsHeight - 10);
        return b;
    };
    m_passport = button(QStringLiteral("ButtonPassport"), LangText(kTxtPassport, language), 135);
    m_ok = button(QStringLiteral("ButtonOk"), QStringLiteral("Ok"), 325);
    connect(m_passport, &QPushButton::clicked, this, &TFormServerRead::OpenPassport);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_picture = QImage(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    // Draws only the backdrop and the icons. The first reading is started by showEvent.
    Paint();
}

TFormServerRead::~TFormServerRead() {
    while (m_busy > 0) EndBusy();
}

void TFormServerRead::ShowWorldTopTen(ClubSession& club, Configuration& configuration, Language language, int theme,
                                      QWidget* parent) {
    TFormServerRead window(club, configuration, language, theme, parent);
    window.exec();
}

int TFormServerRead::WorldListKind() { return s_worldListKind; }

// Out-of-range kinds fall back to 1.
void TFormServerRead::SetWorldListKind(int kind) { s_worldListKind = kind >= 1 && kind <= kListCount ? kind : 1; }

int TFormServerRead::ListNumber(int kind) {
    static constexpr int kOffsets[] = {0, 100, 300};
    // For example, kind 2 gives kClubGameId + 100 and kind 3 gives kClubGameId + 300. Any other
    // kind is read as 1.
    return kClubGameId + kOffsets[(kind >= 1 && kind <= kListCount ? kind : 1) - 1];
}

// The icons are 78 pixels apart, at x 213, 291 and 369.
QRect TFormServerRead::IconRect(int kind) { return {213 + 78 * (kind - 1), 388, 48, 48}; }

void TFormServerRead::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // Reads only on the first show, so a window that is shown again does not re-read.
        Redraw();
    }
}

void TFormServerRead::SelectList(int kind) {
    // Clicking the icon already shown, or clicking during a reading, does nothing, so only one set
    // of readings runs at a time through this path.
    if (kind < 1 || kind > kListCount || kind == s_worldListKind || busy()) return;
    SetWorldListKind(kind);
    Redraw();
}

void TFormServerRead::OpenPassport() {
    TFormServerInfo::ShowPassport(m_config, m_language, m_theme, this);
    Redraw();
}

void TFormServerRead::BeginBusy() {
    // Only the first of the nested calls disables the buttons and pushes the cursor, so three
    // pending readings share one cursor override.
    if (m_busy++ == 0) {
        m_passport->setEnabled(false);
        m_ok->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void TFormServerRead::EndBusy() {
    // Ignores extra calls, so the counter cannot go negative.
    if (m_busy == 0) return;
    if (--m_busy == 0) {
        m_passport->setEnabled(true);
        m_ok->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
}

void TFormServerRead::Redraw() {
    const int kind = s_worldListKind;
    const int list = ListNumber(kind);
    // Every later answer compares its captured generation with this one. An answer from an older
    // Redraw still calls EndBusy, to keep the counter balanced, but it is not drawn.
    const int generation = ++m_generation;
    m_rows.reset();
    m_own.reset();
    m_count.reset();
    m_rowsFailed = m_ownFailed = false;
    // The accounts' list is looked up under the club account's nick and city. The other two lists
    // use the passport.
    if (kind == 3) {
        m_ownNick = Q(m_club.User().Nick);
        m_ownCity = Q(m_club.User().City);
    } else {
        m_ownNick = Q(m_config.TopTenNick);
        m_ownCity = Q(m_config.TopTenCity);
    }
    // Paints the cleared state at once, so the old list does not stay on screen while the readings
    // are out.
    Paint();
    // The three readings go out together; the club answers them one after the other, in this order.
    const auto answer = [this, generation](auto apply) {
        return [this, generation, apply](const auto& result) {
            EndBusy();
            if (generation != m_generation) return;
            apply(result);
            Paint();
        };
    };
    using Rows = ClubResult<std::array<TVyxRecord, 10>>;
    BeginBusy();
    m_club.ReadWorldList(list, this, answer([this](const Rows& rows) {
                             if (rows) m_rows = rows.value();
                             // A failed read leaves m_rows empty and sets the flag, so Paint shows
                             // the no-connection line instead of nothing.
                             m_rowsFailed = !rows.ok();
                         }));
    BeginBusy();
    m_club.ReadWorldCount(list, this, answer([this](const ClubResult<std::uint64_t>& n) {
                              // A failed count has no flag and simply leaves the count line out.
                              if (n) m_count = n.value();
                          }));
    BeginBusy();
    m_club.ReadWorldOwn(list, m_ownNick.toStdString(), m_ownCity.toStdString(), this, answer([this](const Rows& rows) {
                            if (rows) m_own = rows.value();
                            m_ownFailed = !rows.ok();
                        }));
}

void TFormServerRead::Paint() {
    const TThemeColors& colors = ThemeColors(m_theme);
    const int kind = s_worldListKind;
    // The whole image is rebuilt on every call, so Paint can be called again at any time.
    m_picture.fill(Qt::transparent);
    QPainter p(&m_picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    GradientFill(p, m_picture.rect(), ToQColor(colors.DialogGradientTop), ToQColor(colors.DialogGradientBottom));
    p.drawPixmap(0, 0, QPixmap(PicturePath(QStringLiteral("GSvitokBg"))));
    static const char* const kIcons[] = {"Windows", "Android", "Account48"};
    for (int k = 1; k <= kListCount; ++k) {
        p.drawPixmap(IconRect(k).topLeft(), QPixmap(PicturePath(QString::fromLatin1(kIcons[k - 1]))));
    }
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    // The red frame sits 3 pixels outside the chosen icon.
    p.drawRoundedRect(IconRect(kind).adjusted(-3, -3, 3, 3), 8, 8);

    const QFont font = WindowFont(kFamily, 16, m_language, true);
    p.setFont(font);
    const auto centred = [&](int y, const QString& text, const QColor& ink) {
        p.setPen(ink);
        p.drawText(QRect(50, y, 530, 22), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    // One row: place, flag (this game's list), face, nick, city, score.
    const auto row = [&](int y, const TVyxRecord& r, const QString& nick, const QString& city, const QColor& ink) {
        p.setPen(ink);
        // Places line up on their dot, so "10." keeps clear of the flag.
        p.drawText(QRect(100, y, 32, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(r.Place) + QLatin1Char('.'));
        // Flags are drawn only for kind 1. Kind 2 rows also get an empty place column.
        if (kind == 1) DrawFlag(p, r.Country, 135, y + 4);
        DrawFace(p, r.R07, 163, y + 2);
        DrawFitted(p, QRect(190, y, 145, 20), nick);
        QString where;
        if (kind == 1) where = city;
        // The accounts' list holds the country's wire name ("Czech_Republic").
        if (kind == 3) where = city + QStringLiteral(", ") + Q(r.Country).replace(QLatin1Char('_'), QLatin1Char(' '));
        DrawFitted(p, QRect(340, y, 150, 20), where);
        p.drawText(QRect(420, y, 100, 20), Qt::AlignRight | Qt::AlignVCenter, QString::number(r.Score));
    };
    if (m_rows) {
        for (int i = 1; i <= 10; ++i) {
            const TVyxRecord& r = (*m_rows)[static_cast<size_t>(i - 1)];
            // A nick of "#" marks an empty slot, which is skipped. Its row position stays unused,
            // so the places keep their lines, from y 75 for place 1 to y 255 for place 10.
            if (r.Nick != "#") row(55 + 20 * i, r, Q(r.Nick), Q(r.City), kInk);
        }
    } else if (m_rowsFailed) {
        centred(190, LangText(kTxtNoConnect, m_language), kInk);
    }
    if (m_own) {
        for (int i = 1; i <= 2; ++i) {
            const TVyxRecord& r = (*m_own)[static_cast<size_t>(i - 1)];
            // The own rows are labelled with the nick and city they were read for, not with the
            // record's own fields.
            if (r.Nick != "#") row(275 + 20 * i, r, m_ownNick, m_ownCity, kOwnInk);
        }
    } else if (m_ownFailed) {
        centred(290, LangText(kTxtNoConnect, m_language), kInk);
    }
    if (m_count) {
        centred(355, LangText(kTxtNumberOfGames, m_language) + QStringLiteral(": ") + QString::number(*m_count), kInk);
    }
    p.end();
    // Schedules the canvas repaint that copies the new image.
    m_canvas->update();
}

void TFormServerRead::paintEvent(QPaintEvent*) {
    const TThemeColors& colors = ThemeColors(m_theme);
    QPainter p(this);
    // Only the button strip under the canvas shows this background.
    DialogBackground(p, rect(), colors);
}

bool TFormServerRead::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_canvas) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(m_canvas);
            p.drawImage(0, 0, m_picture);
            // Returning true keeps the canvas from painting over the copied image.
            return true;
        }
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            bool overIcon = false;
            for (int k = 1; k <= kListCount; ++k)
                overIcon = overIcon || (k != s_worldListKind && IconRect(k).contains(at));
            m_canvas->setCursor(overIcon ? Qt::PointingHandCursor : Qt::ArrowCursor);
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || busy()) return false;
            for (int k = 1; k <= kListCount; ++k) {
                if (IconRect(k).contains(mouse->position().toPoint())) SelectList(k);
            }
            // Consumes every left release while idle, whether or not it landed on an icon.
            return true;
        }
        default: return false;
    }
}

}  // namespace korvel
