// The tournament against the computer through the windows, under the offscreen platform: the club members
// window, the connection window's member role, games that end through the main window's end of game, the
// members file after every game, the top-ten windows, leaving a running game, and the information window
// in its three kinds.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

#include "KorvelAssets.h"
#include "game/LocalTournament.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormInfo.h"
#include "game/ui/TFormPw.h"
#include "game/ui/TFormTable.h"
#include "presentation/BoardGeometry.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/NetHistory.h"
#include "support/GameStateAccess.h"
#include "support/Members.h"

using namespace korvel;

namespace {

const InstallationSettings kSettings = DefaultInstallationSettings();

class RecordingSound : public SoundSink {
public:
    QStringList played;
    void PlaySoundNamed(const QString& name, bool) override { played << name; }
    void SpeakSquare(int, int, const std::string&, bool) override {}
};

// The world top-ten submission window takes its place among the questions as -1.
constexpr int kWorldSubmission = -1;
class RecordingSubmissions {
public:
    explicit RecordingSubmissions(QList<int>* asked) : m_asked(asked) {}
    void Open(const WorldSubmission& submission) {
        *m_asked << kWorldSubmission;
        submitted << QPair<int, int>(submission.score, submission.place);
    }
    QList<QPair<int, int>> submitted;

private:
    QList<int>* m_asked;
};

using testing::Member;

// Calls `act` on the first modal window of type T that becomes active (within five seconds), then closes
// the window if `act` left it open.
template <typename T>
void OnModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, clock] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
            // A check that failed inside `act` leaves the window open: close it so the test goes on.
            if (w->isVisible() && QApplication::activeModalWidget() == w) w->reject();
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// A click as the player makes it: the pointer moves over the button first, which arms it. The move goes
// to the button directly: after a click elsewhere QTest's synthetic moves do not reach another window's
// widgets under the offscreen platform.
void ClickArmed(QPushButton* b) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A main window on a program folder holding the members file with the given members and a network
// history; the computer never moves on its own, questions are answered from a queue (Yes / Ok when empty).
struct Fixture {
    QTemporaryDir dir;
    RecordingSound sound;
    std::unique_ptr<TForm1> form;
    QList<int> asked;
    QStringList details;
    QList<int> answers;
    QStringList messages;

    explicit Fixture(std::initializer_list<TPlayerSlot> members = {}) {
        LocalClub club = DeliveredLocalClub("STD");
        int i = 1;
        for (const auto& m : members) club.Slots[static_cast<std::size_t>(i++)] = m;
        if (!WriteMembersFile(membersFile(), club).ok()) qFatal("cannot write the members file");
        NetHistory history = DeliveredNetHistory("STD");
        RecordNetResult(history, "Olga", "Pavel", ResultWon, "14.12.2026");
        RecordNetResult(history, "Olga", "Pavel", ResultLost, "15.12.2026");
        RecordNetResult(history, "Olga", "Roman", ResultWon, "16.12.2026");
        if (!WriteNetHistory(folder() / "Korvel.net", history).ok()) qFatal("cannot write the network history");

        Settings s = DefaultSettings();
        s.BoardStyle = 0;
        s.VoiceOn = false;
        form = std::make_unique<TForm1>(s);
        form->setProgramFolder(dir.path());
        form->setSoundSink(&sound);
        form->setTurnInterval(1000000);
        form->setQuestionHandler([this](int state, const QString& detail) {
            asked << state;
            details << detail;
            return answers.isEmpty() ? AnswerFirst : answers.takeFirst();
        });
        form->setMessageHandler([this](const QString& text) { messages << text; });
        form->show();
    }
    std::filesystem::path folder() const { return dir.path().toStdString(); }
    std::filesystem::path membersFile() const { return folder() / "Korvel.clb"; }
    Game& game() { return form->game(); }
    LocalClub OnDisk() const { return *ReadMembersFile(membersFile(), kSettings); }
    int SlotOf(const std::string& name) const {
        const LocalClub club = OnDisk();
        for (int i = 1; i <= kMemberCount; ++i)
            if (!club.Slots[static_cast<std::size_t>(i)].IsEmpty() &&
                club.Slots[static_cast<std::size_t>(i)].Name == name)
                return i;
        return 0;
    }

    // The tournament command with a member chosen in the members window and his password typed; a wrong
    // password typed first must keep the connection window open with its message.
    void StartMember(int slot, const QString& password, const QString& wrongFirst = QString()) {
        OnModal<TFormTable>([slot](TFormTable* t) { ClickArmed(t->slotButton(slot)); });
        OnModal<TFormPw>([password, wrongFirst](TFormPw* pw) {
            QVERIFY(!pw->nameEdit()->isEnabled());
            QVERIFY(!pw->againEdit()->isEnabled());
            if (!wrongFirst.isNull()) {
                TypeInto(pw->passwordEdit(), wrongFirst);
                QTest::keyClick(pw->passwordEdit(), Qt::Key_Return);
                QVERIFY(pw->isVisible());
                QVERIFY(pw->messageLabel()->isVisible());
                QCOMPARE(pw->messageLabel()->text(), QStringLiteral("The incorrect password!"));
            }
            TypeInto(pw->passwordEdit(), password);
            QTest::keyClick(pw->passwordEdit(), Qt::Key_Return);
        });
        form->MGamePCTClick();
    }

    // "New player" with a name and two passwords; passwords that differ are typed first.
    void StartNewMember(const QString& name, const QString& password) {
        OnModal<TFormTable>([](TFormTable* t) { ClickArmed(t->newPlayerButton()); });
        OnModal<TFormPw>([name, password](TFormPw* pw) {
            QVERIFY(pw->nameEdit()->isEnabled());
            TypeInto(pw->nameEdit(), name);
            TypeInto(pw->passwordEdit(), password);
            TypeInto(pw->againEdit(), password + QLatin1Char('x'));
            ClickArmed(pw->okButton());
            QVERIFY(pw->isVisible());
            QCOMPARE(pw->messageLabel()->text(), QStringLiteral("Passwords do not coincide!"));
            TypeInto(pw->againEdit(), password);
            ClickArmed(pw->okButton());
        });
        form->MGamePCTClick();
    }

    QPoint Point(int row, int col) const {
        const TBoardGeometry& g = BoardGeometry(0);
        return form->gameScreen()->boardTopLeft() + QPoint(CellLeft(g, col) + 20, CellTop(g, row) + 20);
    }

    // Ends the running game: a win by taking the computer's last piece with the mouse, a loss by
    // surrendering, a draw agreed through the Draw button.
    void Finish(int result) {
        Game& g = game();
        if (result == ResultWon) {
            Board b = Board::Cleared();
            b.at(7, 6) = TopMan;
            b.at(8, 5) = BottomMan;
            EditState(g).board = b;
            EditState(g).SideToMove = 2;
            EditState(g).movable = FindMovablePieces(2, b);
            form->RefreshScreen();
            QWidget* canvas = form->gameScreen();
            QTest::mousePress(canvas, Qt::LeftButton, {}, Point(8, 5));
            QTest::mouseMove(canvas, Point(6, 7));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, Point(6, 7));
        } else if (result == ResultLost) {
            ClickArmed(form->findChild<ArmedButton*>(QStringLiteral("CButton2")));
        } else {
            // From move 50 on a draw can be agreed with the computer.
            EditState(g).commands.Draw = true;
            form->RefreshScreen();
            ClickArmed(form->findChild<ArmedButton*>(QStringLiteral("CButton3")));
        }
    }
};

std::vector<std::string> Names(const LocalClub& club) {
    std::vector<std::string> names;
    for (int i = 1; i <= kMemberCount; ++i) {
        const auto& p = club.Slots[static_cast<std::size_t>(i)];
        names.push_back(p.IsEmpty() ? "-" : p.Name);
    }
    return names;
}

}  // namespace

class TournamentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitKorvelAssets(); }
    void aSeriesOfTenForANewMember();
    void leavingARunningGameRemovesTheMember();
    void leavingAfterTheEndChangesNothing();
    void membersWindowButtons();
    void informationWindow();
    void fontsOfTheWindows();
    void screenshots();
};

void TournamentTest::aSeriesOfTenForANewMember() {
    Fixture f({Member("Ann", "a1", 2, 6), Member("Bob", "b2", 0, 4), Member("Cat", "c3", -1, 3)});
    const LocalClub delivered = f.OnDisk();
    RecordingSubmissions services(&f.asked);
    f.form->setWorldSubmissionOpener([&services](const WorldSubmission& submission) { services.Open(submission); });
    const int results[kSeriesLength] = {ResultWon, ResultWon,  ResultLost, ResultWon, ResultDraw,
                                        ResultWon, ResultLost, ResultWon,  ResultWon, ResultWon};
    TPlayerSlot before;  // the member's record before each game
    for (int n = 0; n < kSeriesLength; ++n) {
        const int result = results[n];
        if (n == 0) {
            f.StartNewMember(QStringLiteral("Newton"), QStringLiteral("pw9"));
        } else {
            const int slot = f.SlotOf("Newton");
            QVERIFY(slot != 0);
            f.StartMember(slot, QStringLiteral("pw9"), n == 1 ? QStringLiteral("pw8") : QString());
        }
        GameState& s = EditState(f.game());
        QVERIFY2(s.InGame, "the game did not start");
        QCOMPARE(QString::fromStdString(f.game().NameLabel()), QStringLiteral("Newton : Computer"));
        // The computer moves first in the new member's first game and in every even-numbered one after.
        QCOMPARE(s.FirstSide, n % 2 == 0 ? 1 : 2);
        QVERIFY(f.form->findChild<QAction*>(QStringLiteral("MScore"))->isEnabled());
        QVERIFY(!f.form->findChild<QAction*>(QStringLiteral("MLoad"))->isEnabled());

        f.asked.clear();
        f.details.clear();
        f.sound.played.clear();
        f.Finish(result);
        QCOMPARE(s.GameResult, result);
        QCOMPARE(s.GameSlot, kNewMemberSlot);

        QVERIFY(VerifyMembersFile(f.membersFile()).ok());
        const LocalClub club = f.OnDisk();
        const int slot = f.SlotOf("Newton");
        QVERIFY(slot != 0);
        const TPlayerSlot& p = club.Slots[static_cast<std::size_t>(slot)];
        const bool won = result == ResultWon, lost = result == ResultLost;
        QCOMPARE(p.Games, n + 1);
        QCOMPARE(p.Wins, before.Wins + (won ? 1 : 0));
        QCOMPARE(p.Losses, before.Losses + (lost ? 1 : 0));
        QCOMPARE(p.Draws, before.Draws + (won || lost ? 0 : 1));
        QCOMPARE(p.Score, before.Score + (won ? 1 : lost ? -1 : 0));
        const double score = won ? 1.0 : lost ? 0.0 : 0.5;
        QCOMPARE(p.Rating, EloRating(before.Rating, before.ComputerRating, score));
        QCOMPARE(p.ComputerRating, EloRating(before.ComputerRating, before.Rating, 1.0 - score));
        // Members ordered by score; the member who has just played goes in front of equal scores.
        for (int i = 1; i <= kMemberCount; ++i) {
            const auto& m = club.Slots[static_cast<std::size_t>(i)];
            if (i > 1 && !m.IsEmpty()) QVERIFY(club.Slots[static_cast<std::size_t>(i - 1)].Score >= m.Score);
            if (i < slot) QVERIFY(m.Score > p.Score);
        }
        QCOMPARE(std::count_if(club.Slots.begin() + 1, club.Slots.begin() + 6,
                               [](const TPlayerSlot& m) { return !m.IsEmpty(); }),
                 4);

        if (n < kSeriesLength - 1) {
            QCOMPARE(p.SeriesGames, n + 1);
            QCOMPARE(p.SeriesWins, before.SeriesWins + (won ? 1 : 0));
            QCOMPARE(p.SeriesLosses, before.SeriesLosses + (lost ? 1 : 0));
            QCOMPARE(p.SeriesDraws, before.SeriesDraws + (won || lost ? 0 : 1));
            QCOMPARE(p.SeriesScore, before.SeriesScore + (won ? 1 : lost ? -1 : 0));
            QCOMPARE(club.LocalTopTen, delivered.LocalTopTen);
            QCOMPARE(f.asked.last(), won ? int(QuestionWon) : lost ? int(QuestionLost) : int(QuestionDrawn));
            QVERIFY(services.submitted.isEmpty());
        } else {
            // Seven wins, two losses and a draw: 5, equal to the first entry, in front of which it goes.
            QCOMPARE(before.SeriesScore + 1, 5);
            QCOMPARE(club.LocalTopTen[0], (LocalTopTenEntry{"Newton", 5}));
            for (std::size_t i = 1; i < 10; ++i) QCOMPARE(club.LocalTopTen[i], delivered.LocalTopTen[i - 1]);
            QCOMPARE(p.SeriesGames, 0);
            QCOMPARE(p.SeriesWins + p.SeriesLosses + p.SeriesDraws + p.SeriesScore, 0);
            // The world submission comes after the result window and the local top ten.
            QCOMPARE(f.asked, (QList<int>{QuestionWon, QuestionTopTenIn, kWorldSubmission}));
            QCOMPARE(services.submitted, (QList<QPair<int, int>>{{5, -1}}));
            QCOMPARE(f.details.last(), QStringLiteral("Score: 5; Place: 1"));
            QVERIFY(f.sound.played.contains(QStringLiteral("STop10Y")));
        }
        before = p;

        // The game screen stays until "To menu", which asks nothing after the end.
        f.asked.clear();
        f.form->LeaveToMenu();
        QVERIFY(f.asked.isEmpty());
        QVERIFY(!s.InGame);
        QCOMPARE(f.OnDisk().Slots, club.Slots);
    }
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(Names(f.OnDisk()), (std::vector<std::string>{"Newton", "Ann", "Bob", "Cat", "-"}));
}

void TournamentTest::leavingARunningGameRemovesTheMember() {
    Fixture f({Member("Ann", "a1", 2, 6), Member("Bob", "b2", 0, 4), Member("Cat", "c3", -1, 3)});
    f.StartMember(2, QStringLiteral("b2"));
    QVERIFY(f.game().state().InGame);
    f.answers = {AnswerSecond};
    f.form->LeaveToMenu();
    QCOMPARE(f.asked, QList<int>{QuestionLeaveMenuScore});
    QVERIFY(f.game().state().InGame);
    QCOMPARE(Names(f.OnDisk())[1], std::string("Bob"));
    f.form->LeaveToMenu();
    QVERIFY(!f.game().state().InGame);
    QCOMPARE(Names(f.OnDisk()), (std::vector<std::string>{"Ann", "Cat", "-", "-", "-"}));
    QVERIFY(VerifyMembersFile(f.membersFile()).ok());

    // Closing the main window during a member's game costs the same.
    f.StartMember(1, QStringLiteral("a1"));
    f.asked.clear();
    f.form->close();
    QCOMPARE(f.asked, QList<int>{QuestionLeaveGameScore});
    QCOMPARE(Names(f.OnDisk()), (std::vector<std::string>{"Cat", "-", "-", "-", "-"}));
    QVERIFY(VerifyMembersFile(f.membersFile()).ok());
}

void TournamentTest::leavingAfterTheEndChangesNothing() {
    Fixture f({Member("Ann", "a1", 2, 6)});
    f.StartMember(1, QStringLiteral("a1"));
    f.Finish(ResultLost);
    const QByteArray bytes = [&] {
        QFile file(QString::fromStdString(f.membersFile().string()));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    f.asked.clear();
    f.form->LeaveToMenu();
    QVERIFY(f.asked.isEmpty());
    QFile file(QString::fromStdString(f.membersFile().string()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QCOMPARE(f.OnDisk().Slots[1].Games, 7);
}

void TournamentTest::membersWindowButtons() {
    Fixture f({Member("Ann", "a1", 2, 6), Member("Bob", "b2", 0, 4)});
    std::string playerName;
    LocalTournament& t = f.form->tournament();
    QVERIFY(t.Load().ok());
    TFormTable table(t, playerName, 0, f.form.get());
    table.show();
    QCOMPARE(table.windowTitle(), QStringLiteral("The members of club"));
    QCOMPARE(table.slotButton(1)->text(), QStringLiteral("Ann"));
    QCOMPARE(table.slotButton(2)->text(), QStringLiteral("Bob"));
    for (int k = 3; k <= 5; ++k) {
        QCOMPARE(table.slotButton(k)->text(), QStringLiteral("Freey"));
        QVERIFY(!table.slotButton(k)->isEnabled());
        QVERIFY(!table.infoButton(k)->isEnabled());
    }
    // An unarmed click does nothing: no connection window opens.
    bool opened = false;
    OnModal<TFormPw>([&opened](TFormPw* pw) {
        opened = true;
        pw->reject();
    });
    QTest::mouseClick(table.slotButton(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(50);
    QVERIFY(!opened);
    // A key pressed on the focused button arms it; "?" shows the member's score.
    QString caption;
    QList<TFormInfo::Row> rows;
    OnModal<TFormInfo>([&](TFormInfo* info) {
        caption = info->caption();
        rows = info->rows();
        ClickArmed(info->okButton());
    });
    table.infoButton(2)->setFocus();
    QTest::keyClick(table.infoButton(2), Qt::Key_Space);
    QCOMPARE(caption, QStringLiteral("Information about the player Bob"));
    QCOMPARE(rows.size(), 10);
    QCOMPARE(rows[0], (TFormInfo::Row{QStringLiteral("In total rounds:"), QString(), QStringLiteral("4")}));
    QCOMPARE(rows[9], (TFormInfo::Row{QStringLiteral("Score in a cycle:"), QString(), QStringLiteral("0")}));
    // Cancel closes without a start.
    ClickArmed(table.cancelButton());
    QVERIFY(!table.isVisible());
    QVERIFY(!table.chosen().StartConfirmed);
}

void TournamentTest::informationWindow() {
    Fixture f({Member("Ann", "a1", 2, 6)});
    // Champions: the local top ten with places.
    QList<TFormInfo::Row> rows;
    QString caption;
    auto grab = [&](TFormInfo* info) {
        caption = info->caption();
        rows = info->rows();
        info->accept();
    };
    OnModal<TFormInfo>(grab);
    f.form->MChampClick();
    QCOMPARE(caption, QStringLiteral("Champions"));
    QCOMPARE(rows[0], (TFormInfo::Row{QStringLiteral("1."), QStringLiteral("Anna"), QStringLiteral("5")}));
    QCOMPARE(rows[9].left, QStringLiteral("10."));
    // Network history: the most recent opponent first, empty entries blank.
    OnModal<TFormInfo>(grab);
    f.form->MNetClick();
    QCOMPARE(caption, QStringLiteral("History of network games"));
    QCOMPARE(rows[0],
             (TFormInfo::Row{QStringLiteral("16.12.2026"), QStringLiteral("Olga / Roman"), QStringLiteral("1:0")}));
    QCOMPARE(rows[1],
             (TFormInfo::Row{QStringLiteral("15.12.2026"), QStringLiteral("Olga / Pavel"), QStringLiteral("1:1")}));
    QCOMPARE(rows[2], TFormInfo::Row{});
    // Score during a member's game: the Score button acts on every click, armed or not.
    f.StartMember(1, QStringLiteral("a1"));
    OnModal<TFormInfo>(grab);
    QTest::mouseClick(f.form->findChild<ArmedButton*>(QStringLiteral("CButton1")), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(caption, QStringLiteral("Information about the player Ann"));
    QCOMPARE(rows[1].right, QStringLiteral("2"));
    QCOMPARE(rows[5].right, QStringLiteral("6"));

    // The drawing rules: the second copy darkens row by row; long names shrink the caption.
    QCOMPARE(TFormInfo::TextColour(0), QColor(0, 0, 0xFA));
    QCOMPARE(TFormInfo::ShadowColour(0, 3), QColor(85, 85, 240));
    QCOMPARE(TFormInfo::ShadowColour(1, 9), QColor(210, 55, 55));
    const std::pair<int, int> sizes[] = {{7, 24}, {8, 20}, {10, 20}, {11, 16}, {14, 14}, {17, 12}};
    for (const auto& [length, size] : sizes)
        QCOMPARE(TFormInfo::CaptionPointSize(QString(length, QLatin1Char('x'))), size);
    // A missing network history is reported, not shown.
    QFile::remove(QString::fromStdString((f.folder() / "Korvel.net").string()));
    f.form->MNetClick();
    QCOMPARE(f.messages, QStringList{QStringLiteral("Can`t find Korvel.net")});
}

// The windows draw a language's texts in the one face that has its letters, and a button keeps its font
// while the pointer passes over it (which it must, to arm it).
void TournamentTest::fontsOfTheWindows() {
    Fixture f({Member("Ann", "a1", 2, 6), Member("\xd0\x91\xd0\xbe\xd1\x80\xd1\x8f", "b2", 0, 4)});
    LocalTournament& t = f.form->tournament();
    QVERIFY(t.Load().ok());
    const QString latin = GameFontFamily(FontRole::Casual, Language::English);
    const QString cyrillic = GameFontFamily(FontRole::Casual, Language::Russian);
    for (int language : {0, 1}) {
        SetUiLanguage(language);
        const QString family = language == 1 ? cyrillic : latin;
        GameSetup s;
        std::string playerName;
        TFormTable table(t, playerName, 0, f.form.get());
        table.show();
        QCOMPARE(table.newPlayerButton()->font().family(), family);
        QCOMPARE(table.slotButton(1)->font().family(), family);
        // A Cyrillic name is drawn in a face with Cyrillic letters whatever the language.
        QCOMPARE(table.slotButton(2)->font().family(), cyrillic);
        s.GameSlot = kNewMemberSlot;
        TFormPw pw(s, t, playerName, 0, &table);
        pw.show();
        for (QWidget* w :
             std::initializer_list<QWidget*>{pw.findChild<QLabel*>(QStringLiteral("Label3")), pw.messageLabel(),
                                             pw.nameEdit(), pw.okButton(), pw.cancelButton()})
            QCOMPARE(w->font().family(), family);
        std::unique_ptr<TFormInfo> info(TFormInfo::ForPlayer(t.slot(1), 0, f.form.get()));
        QCOMPARE(info->okButton()->font().family(), family);

        const QFont before = pw.okButton()->font();
        QCOMPARE(before.pixelSize(), 24);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(pw.okButton(), &enter);
        QCOMPARE(pw.okButton()->font(), before);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pw.okButton(), &leave);
        QCOMPARE(pw.okButton()->font(), before);
        QApplication::sendEvent(table.slotButton(1), &enter);
        QCOMPARE(table.slotButton(1)->font().family(), family);
    }
    SetUiLanguage(0);
}

// Pictures of the windows under a real X server: run under xvfb-run with KORVEL_SHOTS_DIR set; each
// window is shown and the screen is taken with `import -window root`.
void TournamentTest::screenshots() {
    const QString dir = qEnvironmentVariable("KORVEL_SHOTS_DIR");
    if (dir.isEmpty()) QSKIP("KORVEL_SHOTS_DIR not set");
    auto shoot = [&dir](const QString& name) {
        QTest::qWait(400);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name});
    };
    Fixture f({Member("Ann", "a1", 2, 6), Member("Bob", "b2", 0, 4), Member("Cat", "c3", -1, 3),
               Member("Maximilian", "m4", -2, 9)});
    f.form->move(0, 0);
    OnModal<TFormTable>([&](TFormTable* t) {
        shoot(QStringLiteral("members-window.png"));
        t->reject();
    });
    f.form->MGamePCTClick();
    OnModal<TFormTable>([](TFormTable* t) { ClickArmed(t->slotButton(2)); });
    OnModal<TFormPw>([&](TFormPw* pw) {
        TypeInto(pw->passwordEdit(), QStringLiteral("b3"));
        QTest::keyClick(pw->passwordEdit(), Qt::Key_Return);
        shoot(QStringLiteral("connection-window.png"));
        pw->reject();
    });
    f.form->MGamePCTClick();
    OnModal<TFormTable>([](TFormTable* t) { ClickArmed(t->newPlayerButton()); });
    OnModal<TFormPw>([&](TFormPw* pw) {
        shoot(QStringLiteral("connection-window-new.png"));
        pw->reject();
    });
    f.form->MGamePCTClick();
    OnModal<TFormInfo>([&](TFormInfo* info) {
        shoot(QStringLiteral("info-champions.png"));
        info->accept();
    });
    f.form->MChampClick();
    OnModal<TFormInfo>([&](TFormInfo* info) {
        shoot(QStringLiteral("info-network.png"));
        info->accept();
    });
    f.form->MNetClick();
    f.form->setTheme(1);
    f.StartMember(4, QStringLiteral("m4"));
    OnModal<TFormInfo>([&](TFormInfo* info) {
        shoot(QStringLiteral("info-score.png"));
        info->accept();
    });
    f.form->ScoreClick();
}

QTEST_MAIN(TournamentTest)
#include "TournamentTest.moc"
