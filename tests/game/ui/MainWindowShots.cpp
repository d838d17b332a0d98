// Pictures of the main window for comparing two builds pixel for pixel: the menu screen and a game against
// the computer at its start and after the player's first move, in the four languages and both themes, beside a flat and
// a perspective board. Not a test:
//   korvel_main_window_shots shoot DIR          writes the pictures into DIR
//   korvel_main_window_shots compare DIR1 DIR2  prints every picture that differs (pixels, where) and exits 1
// The history's date and time lines are written with a fixed text and the animations stand on their first
// frame, so pictures taken at other times compare.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include "game/ui/TForm1.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FramePlayer.h"

using namespace korvel;

namespace {

void Steady(TForm1& form) {
    for (FramePlayer* player : form.findChildren<FramePlayer*>()) {
        player->stop();
        player->setCurrentFrame(0);
    }
    if (auto* history = form.findChild<QListWidget*>(QStringLiteral("ListHistory"))) {
        if (history->count() > 1) {
            history->item(0)->setText(QStringLiteral("01.01.2026"));
            history->item(1)->setText(QStringLiteral("12:00"));
        }
    }
    QTest::qWait(20);
}

QPoint SquarePoint(const TForm1& form, int row, int col) {
    const int style = form.settings().BoardStyle;
    const TBoardGeometry& g = BoardGeometry(style);
    if (!IsPerspectiveStyle(style))
        return form.gameScreen()->boardTopLeft() + QPoint(CellLeft(g, col) + 20, CellTop(g, row) + 20);
    const PixelPoint o = CellOrigin(g, true, row, col);
    return form.gameScreen()->boardTopLeft() + QPoint(o.x + 20, o.y + 20);
}

int Shoot(const QString& out) {
    QDir().mkpath(out);
    QTemporaryDir dir;
    QFile::link(QStringLiteral(KORVEL_TEST_DIST_DIR "/VyxBoards02.rcc"),
                dir.filePath(QStringLiteral("VyxBoards02.rcc")));
    for (int language = 0; language < 4; ++language) {
        for (int theme = 0; theme < 2; ++theme) {
            for (int style : {0, 10}) {
                const QString tag = QStringLiteral("lang%1-theme%2-board%3").arg(language).arg(theme).arg(style);
                Settings s = DefaultSettings();
                s.BoardStyle = style;
                s.PieceSet = 1;
                s.LevelSetting = 3;
                s.FirstMoveSetting = 2;
                s.VoiceOn = s.SoundOn = false;
                s.Theme = theme;
                s.Language = language;
                TForm1 form(s);
                form.setProgramFolder(dir.path());
                form.setQuestionHandler([](int, const QString&) { return AnswerFirst; });
                form.match().setClock([] { return 0.0; });
                form.match().turnTimer()->stop();
                form.show();
                Steady(form);
                if (style == 0) form.grab().save(out + QStringLiteral("/menu-") + tag + QStringLiteral(".png"));
                form.MGamePC1Click();
                Steady(form);
                form.grab().save(out + QStringLiteral("/start-") + tag + QStringLiteral(".png"));
                QWidget* canvas = form.gameScreen();
                const QPoint from = SquarePoint(form, 8, 5), to = SquarePoint(form, 7, 6);
                QTest::mousePress(canvas, Qt::LeftButton, {}, from);
                QTest::mouseMove(canvas, (from + to) / 2);
                QTest::mouseMove(canvas, to);
                QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
                // The move is handed over; the turn timer stands, so the computer's answer (its choice among
                // equal steps may differ between runs) never comes.
                const bool handedOver = QTest::qWaitFor(
                    [&] { return form.match().state().SideToMove == 1 && !form.match().stepBeingShown(); }, 5000);
                if (!handedOver) {
                    std::fprintf(stderr, "%s: the move was not handed over\n", qPrintable(tag));
                    return 2;
                }
                Steady(form);
                form.grab().save(out + QStringLiteral("/game-") + tag + QStringLiteral(".png"));
            }
        }
    }
    return 0;
}

int Compare(const QString& before, const QString& after) {
    int differing = 0;
    const QStringList names = QDir(before).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QImage a = QImage(QDir(before).filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(QDir(after).filePath(name)).convertToFormat(QImage::Format_ARGB32);
        if (b.isNull() || a.size() != b.size()) {
            std::printf("%s: missing or another size\n", qPrintable(name));
            ++differing;
            continue;
        }
        int pixels = 0;
        QRect where;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++pixels;
                    where |= QRect(x, y, 1, 1);
                }
        if (pixels > 0) {
            std::printf("%s: %d pixels differ in (%d,%d %dx%d)\n", qPrintable(name), pixels, where.x(), where.y(),
                        where.width(), where.height());
            ++differing;
        }
    }
    std::printf("%lld pictures compared, %d differ\n", static_cast<long long>(names.size()), differing);
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("shoot")) return Shoot(args[2]);
    if (args.size() == 4 && args[1] == QStringLiteral("compare")) return Compare(args[2], args[3]);
    std::fprintf(stderr, "usage: korvel_main_window_shots shoot DIR | compare DIR1 DIR2\n");
    return 2;
}
