// The board picture with the marks of the last move and of a hint, and the frames of a sliding step:
// the slide starts on the position before the step and ends on the position after it, and a running
// slide says when it is over.

#include <QElapsedTimer>
#include <QTest>

#include "game/ui/BoardScene.h"
#include "rules/Moves.h"
#include "support/Positions.h"

using namespace korvel;

namespace {

BoardPictures Pictures(int style) {
    BoardPictures pictures;
    pictures.LoadBoard(style, QStringLiteral(KORVEL_TEST_DIST_DIR));
    pictures.LoadPieces(IsPerspectiveStyle(style) ? 1 : 3);
    pictures.SetBoardLabels(2);
    return pictures;
}

// Side 1's man on (5, 6) takes the man on (6, 7) and lands on (7, 8).
const Board kBefore = testing::MakeBoard(
    {"........", "........", "...m....", "....M...", "........", "..M.....", "........", "........"});
const Step kJump{5, 6, 7, 8};

Board After(const Board& before, const Step& step, bool capture) {
    Board after = before;
    ApplyStep(after, step, capture);
    return after;
}

}  // namespace

class BoardSceneTest : public QObject {
    Q_OBJECT

private slots:
    void slideRunsFromTheOldPositionToTheNew_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("capture");
        QTest::newRow("flat, quiet step") << 5 << false;
        QTest::newRow("flat, capture") << 0 << true;
    }
    void slideRunsFromTheOldPositionToTheNew() {
        QFETCH(int, style);
        QFETCH(bool, capture);
        const BoardPictures pictures = Pictures(style);
        QCOMPARE(pictures.style(), style);
        const Step step = capture ? kJump : Step{5, 6, 6, 5};
        const Board after = After(kBefore, step, capture);
        const BoardMarks marks{{{3, 4}, {5, 6}}, std::nullopt};
        QCOMPARE(DrawSlideFrame(pictures, kBefore, after, step, 2, marks, 0.0),
                 DrawBoardScene(pictures, kBefore, 2, marks));
        QCOMPARE(DrawSlideFrame(pictures, kBefore, after, step, 2, marks, 1.0),
                 DrawBoardScene(pictures, after, 2, marks));
        const QImage middle = DrawSlideFrame(pictures, kBefore, after, step, 2, marks, 0.5);
        QVERIFY(middle != DrawBoardScene(pictures, kBefore, 2, marks));
        QVERIFY(middle != DrawBoardScene(pictures, after, 2, marks));
    }

    void marksLieUnderThePieces() {
        for (int style : {0, 12}) {
            const BoardPictures pictures = Pictures(style);
            const QImage plain = DrawBoardScene(pictures, kBefore, 2, {});
            const QImage marked = DrawBoardScene(pictures, kBefore, 2, {{{5, 6}, {7, 8}}, Step{8, 5, 7, 4}});
            for (const auto& [row, col, changed] :
                 {std::tuple{7, 8, true}, std::tuple{7, 4, true}, std::tuple{8, 5, true}, std::tuple{6, 9, false}}) {
                const QPoint o = pictures.CellTopLeft(row, col);
                // A corner of the cell away from the piece: the mark shows there.
                const QRect area(o + QPoint(2, 26), QSize(8, 8));
                QCOMPARE(marked.copy(area) != plain.copy(area), changed);
            }
            // The piece on a marked square is drawn over its mark.
            const QPoint piece = pictures.CellTopLeft(8, 5) + QPoint(20, 20);
            QCOMPARE(marked.pixel(piece), plain.pixel(piece));
        }
    }

    void aRunningSlideEndsAfterItsTime() {
        const BoardPictures pictures = Pictures(12);
        const Board after = After(kBefore, kJump, true);
        StepSlide slide;
        int frames = 0;
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        slide.Start(
            pictures, kBefore, after, kJump, 2, {}, [&](const QImage&) { ++frames; }, [&] { done = true; });
        QVERIFY(slide.running());
        QTRY_VERIFY(done);
        QVERIFY(clock.elapsed() >= StepSlide::kSlideMs);
        QVERIFY(frames >= 3);
        // A slide cut short still hands on; a cancelled one does not.
        done = false;
        slide.Start(
            pictures, kBefore, after, kJump, 2, {}, [](const QImage&) {}, [&] { done = true; });
        slide.Finish();
        QVERIFY(done && !slide.running());
        done = false;
        slide.Start(
            pictures, kBefore, after, kJump, 2, {}, [](const QImage&) {}, [&] { done = true; });
        slide.Cancel();
        QTest::qWait(StepSlide::kSlideMs + 50);
        QVERIFY(!done);
    }

    // The marks on every board style, to look at: set KORVEL_SHOTS_DIR to a folder.
    void screenshots() {
        const QString dir = qEnvironmentVariable("KORVEL_SHOTS_DIR");
        if (dir.isEmpty()) QSKIP("KORVEL_SHOTS_DIR not set");
        Board board;
        SetInitialPosition(board);
        ApplyStep(board, {8, 5, 7, 6}, false);
        ApplyStep(board, {5, 8, 6, 7}, false);
        const BoardMarks marks{{{5, 8}, {6, 7}}, Step{7, 6, 6, 5}};
        for (int style = 0; style < kBoardStyleCount; ++style) {
            const BoardPictures pictures = Pictures(style);
            DrawBoardScene(pictures, board, 2, marks).save(QStringLiteral("%1/marks-style%2.png").arg(dir).arg(style));
        }
    }
};

QTEST_MAIN(BoardSceneTest)
#include "BoardSceneTest.moc"
