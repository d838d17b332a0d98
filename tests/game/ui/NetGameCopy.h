#pragma once
// One copy of the program for the tests of network games: a main window in its own program folder, its
// questions answered from a queue, its messages kept; and the helpers those tests share.

#include <QTcpServer>
#include <QTest>

#include <memory>

#include "game/match/RemoteOpponent.h"
#include "game/ui/TForm1.h"
#include "presentation/BoardGeometry.h"

namespace korvel::testing {

class SilentSound : public SoundSink {
public:
    QStringList played;
    void PlaySoundNamed(const QString& name, bool) override { played << name; }
    void SpeakSquare(int, int, const std::string&, bool) override {}
};

// One copy of the program: a main window in its own program folder, questions answered from a queue.
struct Copy {
    SilentSound sound;
    std::unique_ptr<TForm1> form;
    QList<int> asked;
    QList<int> answers;
    QStringList messages;
    QString folder;

    explicit Copy(const QString& programFolder) : folder(programFolder) {
        Settings s = DefaultSettings();
        s.BoardStyle = 0;
        s.PieceSet = 1;
        s.VoiceOn = false;
        form = std::make_unique<TForm1>(s);
        form->setProgramFolder(programFolder);
        form->setSoundSink(&sound);
        form->setTurnInterval(1);
        form->setQuestionHandler([this](int state, const QString&) {
            asked << state;
            return answers.isEmpty() ? AnswerFirst : answers.takeFirst();
        });
        form->setMessageHandler([this](const QString& text) { messages << text; });
        form->setAttentionHandler([this](const QStringList& lines) { messages << lines.join(QLatin1Char('|')); });
        form->show();
    }
    const GameState& s() const { return form->game().state(); }
    // The remote copy while the match plays against it (its queue of steps, its connection).
    RemoteOpponent* remote() const { return dynamic_cast<RemoteOpponent*>(&form->match().opponent()); }

    QPoint Point(int row, int col) const {
        const TBoardGeometry& g = BoardGeometry(0);
        return form->gameScreen()->boardTopLeft() + QPoint(CellLeft(g, col) + 20, CellTop(g, row) + 20);
    }
    void Drag(const Step& step) {
        QWidget* canvas = form->gameScreen();
        QTest::mousePress(canvas, Qt::LeftButton, {}, Point(step.fromRow, step.fromCol));
        QTest::mouseMove(canvas, Point(step.toRow, step.toCol));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, Point(step.toRow, step.toCol));
    }
    bool MayMove() const {
        return s().InGame && s().GameResult == ResultRunning && s().SideToMove == 2 && !s().DrawOffered &&
               form->match().InputAllowed();
    }
};

inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// The same position seen from the other side: turned half round, the colours exchanged.
inline Board Turned(const Board& b) {
    Board t = Board::Cleared();
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c) {
            const auto code = b.at(13 - r, 13 - c);
            t.at(r, c) =
                code == Empty ? std::uint8_t{Empty} : static_cast<std::uint8_t>(code % 2 == 1 ? code + 1 : code - 1);
        }
    return t;
}

}  // namespace korvel::testing
