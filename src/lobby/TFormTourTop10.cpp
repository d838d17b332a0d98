/*
 * Shows the tournament's top ten and its participant count, read from the club server. The
 * constructor builds the fixed layout, starts both club requests and draws the picture once right
 * away. Each answer stores its value, marks itself done and calls Redraw, which paints the whole
 * scroll again from the current state. The corner picture button gets its hover and click faces
 * from the event filter and the dialog's mouse moves; a click hides it and the ten-second timer
 * brings it back.
 */
#include "lobby/TFormTourTop10.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "club/ClubSession.h"
#include "lobby/LobbyStyle.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/FlagPainting.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

TFormTourTop10::TFormTourTop10(ClubSession& club, Language language, int theme, QWidget* parent)
    : QDialog(parent), m_club(club), m_language(language), m_theme(theme) {
    setObjectName(QStringLiteral("TFormTourTop10"));
    setWindowTitle(LangText(kTxtTournamentTopTen, language));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(LobbyFont(12, language));
    // Tracking lets mouseMoveEvent run with no button held, so the corner button goes back to its
    // red face once the pointer moves over the dialog.
    setMouseTracking(true);
    const TThemeColors& colours = ThemeColors(theme);
    const QColor first = ToQColor(colours.LabelColor);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(PicturePath(QStringLiteral("WTour48"))));
    Image1->setGeometry(5, 3, 48, 48);
    m_caption = new QLabel(LangText(kTxtTournamentTopTen, language), this);
    m_caption->setObjectName(QStringLiteral("VyxLabel1"));
    m_caption->setFont(LobbyFont(40, language, true));
    m_caption->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(first.name()));
    m_caption->setGeometry(60, 0, kClientWidth - 60 - 58, 54);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("background: %1;").arg(first.name()));
    Panel1->setGeometry(5, 56, kClientWidth - 10, 2);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(5, 61, kPictureWidth, kPictureHeight);
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(kClientWidth - 51 - 3, 3, 51, 51);
    Image3->setMouseTracking(true);
    // The label has no click signal of its own, so the filter catches its press, move and release
    // events to change its picture.
    Image3->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    StyleButton(Button1, theme, LobbyFont(20, language, true, true));
    Button1->setGeometry(5, 566, kClientWidth - 10, 34);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Timer1 = new QTimer(this);
    // Timer1Timer runs every ten seconds and shows the button again, so a hidden button is back
    // within ten seconds at most.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TFormTourTop10::Timer1Timer);
    Timer1->start();

    ShowButtonPicture(QStringLiteral("AdvButR"), false);
    Redraw();
    // A failed answer leaves the optional empty but still sets the done flag. loaded() therefore
    // turns true on failure too, and Redraw can tell a failed answer from a pending one.
    m_club.ReadTourTopTen(this, [this](const ClubResult<std::array<TVyxTour, 10>>& top) {
        if (top) m_top = top.value();
        m_topDone = true;
        Redraw();
    });
    m_club.ReadTourPlayerCount(this, [this](const ClubResult<std::uint64_t>& count) {
        if (count) m_count = count.value();
        m_countDone = true;
        Redraw();
    });
}

void TFormTourTop10::Redraw() {
    // The image is built anew on each call, so the second answer repaints everything instead of
    // drawing over the first.
    m_picture = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&m_picture);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, m_picture.rect(), ToQColor(colours.ScreenGradientTop), ToQColor(colours.ScreenGradientBottom));
    p.drawPixmap(0, 0, QPixmap(PicturePath(QStringLiteral("GSvitokBg"))));
    p.setFont(LobbyFont(18, m_language, true));
    p.setPen(QColor(0, 255, 255));
    const QFontMetrics metrics(p.font());
    // Light text on the light parchment needs a dark rim to be read.
    const auto outlined = [&](const QRect& r, int flags, const QString& s) {
        const QPen pen = p.pen();
        p.setPen(QColor(25, 25, 70));
        // Drawing the text in the dark colour at all eight one-pixel offsets makes a rim one pixel
        // wide. The cyan or yellow text is then drawn on top.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0) p.drawText(r.translated(dx, dy), flags, s);
        p.setPen(pen);
        p.drawText(r, flags, s);
    };
    const auto text = [&](int x, int y, const QString& s) {
        outlined(QRect(x, y, kPictureWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop, s);
    };
    const auto centred = [&](int y, const QString& s) {
        outlined(QRect(0, y, kPictureWidth, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, s);
    };
    if (m_top) {
        // Row i sits at y = 75 + 20·i, so row 1 is at 95 and row 10 at 275. A row whose Nick is
        // "#" is skipped and leaves an empty gap at its place.
        for (int i = 1; i <= 10; ++i) {
            const TVyxTour& row = (*m_top)[i - 1];
            if (row.Nick == "#") continue;
            const int y = 75 + 20 * i;
            text(110, y, QString::number(row.Place) + QLatin1Char('.'));
            DrawFlag(p, row.Country, 135, y + 2);
            DrawFace(p, row.Sex, 163, y);
            // Nick and city keep to their columns.
            const QString nick = metrics.elidedText(QString::fromStdString(row.Nick), Qt::ElideRight, 145);
            text(190, y, nick);
            text(340, y, metrics.elidedText(QString::fromStdString(row.City), Qt::ElideRight, 110));
            const QString rating = RatingText(row.Rating);
            // The text is placed so that it ends at x = 520, so ratings of any width line up on
            // the right.
            text(520 - metrics.horizontalAdvance(rating), y, rating);
        }
    } else if (m_topDone) {
        centred(200, LangText(kTxtNoConnect, m_language));
    }
    p.setPen(QColor(255, 255, 0));
    // The count line is drawn in yellow, and only when the count arrived; a failed or pending
    // count draws nothing.
    if (m_count)
        centred(390, LangText(kTxtTotalPlayers, m_language) + QStringLiteral(": ") + QString::number(*m_count));
    p.end();
    Image2->setPixmap(QPixmap::fromImage(m_picture));
}

void TFormTourTop10::ShowButtonPicture(const QString& name, bool shifted) {
    QPixmap face(Image3->size());
    // The window colour fills any transparent parts of the picture, and drawing one pixel down and
    // right makes the pressed face look pushed in.
    face.fill(palette().color(QPalette::Window));
    QPainter p(&face);
    p.drawPixmap(shifted ? 1 : 0, shifted ? 1 : 0, QPixmap(PicturePath(name)));
    p.end();
    Image3->setPixmap(face);
}

bool TFormTourTop10::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image3) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: ShowButtonPicture(QStringLiteral("AdvButG"), true); break;
            case QEvent::MouseMove: ShowButtonPicture(QStringLiteral("AdvButG"), false); break;
            case QEvent::MouseButtonRelease:
                ShowButtonPicture(QStringLiteral("AdvButG"), false);
                // The button hides after the release. The event then still goes on to
                // QDialog::eventFilter, because the function returns the base result.
                Image3->hide();
                break;
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormTourTop10::mouseMoveEvent(QMouseEvent* event) {
    ShowButtonPicture(QStringLiteral("AdvButR"), false);
    QDialog::mouseMoveEvent(event);
}

void TFormTourTop10::Timer1Timer() {
    Image3->show();
    ShowButtonPicture(QStringLiteral("AdvButR"), false);
}

void TFormTourTop10::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintLobbyBackground(p, this, m_theme);
}

}  // namespace korvel
