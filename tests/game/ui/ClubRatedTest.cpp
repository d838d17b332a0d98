// The club account's rated games through the main window, against a real club server process: slot 5 of
// the members window as the club account, the loss recorded before the first move and replaced by the
// result, the tenth game of a series with its entry in the club's list and the place bonus, the "?" of the
// account, and a server that goes away at the start or at the end of a rated game.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "ClubLauncher.h"
#include "ClubProgramFolder.h"
#include "KorvelAssets.h"
#include "club/ClubRating.h"
#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/UserFile.h"
#include "club/ui/TFAcc1.h"
#include "game/LocalTournament.h"
#include "game/ProgramFiles.h"
#include "game/QuestionState.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormInfo.h"
#include "game/ui/TFormOpt.h"
#include "game/ui/TFormQuest.h"
#include "game/ui/TFormTable.h"
#include "presentation/BoardGeometry.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TitleScreen.h"
#include "storage/Configuration.h"
#include "storage/Installation.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "support/GameStateAccess.h"
#include "support/Members.h"
#include "texts/Texts.h"

using namespace korvel;

namespace {

class Silence : public SoundSink {
public:
    void PlaySoundNamed(const QString& name, bool) override { played << name; }
    void SpeakSquare(int, int, const std::string&, bool) override {}
    void RainSound(bool) override {}
    QStringList played;
};

// A program folder whose installation points at the club server at `base`.
struct ProgramFolder : ClubProgramFolder {
    using ClubProgramFolder::ClubProgramFolder;
    InstallationSettings installation() const {
        return ReadInstallationSettings(std::filesystem::path(path.toStdString()) / kSettingsFileName).settings;
    }
    // A fifth local member in the members file.
    bool AddFifthMember() const {
        const auto file = std::filesystem::path(path.toStdString()) / kMembersFileName;
        Result<LocalClub> club = ReadMembersFile(file, installation());
        if (!club) return false;
        club.value().Slots[5] = testing::Member("Maxim", "m5", 2, 4);
        return WriteMembersFile(file, club.value()).ok();
    }
};

// One request to a club server through the game's client, outside any window: the answer, or nothing.
std::optional<std::string> Request(const QString& base, ClubRequest request, const std::vector<std::string>& values) {
    ClubClient client;
    const RequestCatalogue catalogue(kDefaultGamePrefix);
    const RequestLayout& layout = catalogue.layout(request);
    const char* tail = layout.script == ClubScript::Stats   ? "/club/stats"
                       : layout.script == ClubScript::World ? "/club/world"
                                                            : "/club/accounts";
    client.setScriptUrl(layout.script, QUrl(base + QLatin1String(tail)));
    std::optional<std::string> answer;
    bool done = false;
    client.post(layout, values, nullptr, [&](const ClubReply& reply) {
        if (reply.ok) answer = reply.answer;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000)) return std::nullopt;
    return answer;
}

std::optional<TVyxGame> ServerRecord(const QString& base, const std::string& nick, const std::string& pw) {
    const auto answer = Request(base, ClubRequest::ReadGameRecord, {nick, pw, "0"});
    if (!answer) return std::nullopt;
    const auto game = ReadGameRecordAnswer(*answer, TVyxGame{});
    if (!game) return std::nullopt;
    return game.value();
}

bool CreateAccount(const QString& base, const std::string& nick, const std::string& pw) {
    const auto created = Request(base, ClubRequest::CreateUser,
                                 {nick, pw, "Krasnodar", "Russia", "1-001", "M", "nord@example.org", "16.12.2026",
                                  "xxx", "xxx", "xxx", "0", "0", "0"});
    return created && ReadCreateUserAnswer(*created) == 0;
}

// The slot's counters after one more game, as the end of a game counts it.
void CountOne(TPlayerSlot& slot, int result) {
    slot.Games += 1;
    slot.SeriesGames += 1;
    const int score = result == ResultWon ? 1 : result == ResultLost ? -1 : 0;
    (result == ResultWon ? slot.Wins : result == ResultLost ? slot.Losses : slot.Draws) += 1;
    (result == ResultWon ? slot.SeriesWins : result == ResultLost ? slot.SeriesLosses : slot.SeriesDraws) += 1;
    slot.Score += score;
    slot.SeriesScore += score;
}

// Rated games played on the server the way the program plays them (the loss first, then the result), so
// that a test starts from a record with history.
bool PlayOnServer(const QString& base, const std::string& nick, const std::string& pw,
                  const std::vector<int>& results) {
    for (int result : results) {
        const auto before = ServerRecord(base, nick, pw);
        if (!before) return false;
        const auto lost =
            Request(base, ClubRequest::SaveGameRecord, SaveGameRecordValues(nick, pw, WithProvisionalLoss(*before)));
        if (!lost || !ReadStatusAnswer(*lost, StatusRule::OkAnywhere)) return false;
        TPlayerSlot slot = GameToSlot(nick, *before);
        CountOne(slot, result);
        const auto saved =
            Request(base, ClubRequest::SaveGameRecord, SaveGameRecordValues(nick, pw, WithSlotResult(*before, slot)));
        if (!saved || !ReadStatusAnswer(*saved, StatusRule::OkAnywhere)) return false;
    }
    return true;
}

// Calls `act` on the first modal window of type T that becomes active (within ten seconds).
template <typename T>
void OnModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (++*waited > 2000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

void ClickArmed(QPushButton* b) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

// The program on a folder, started as the player starts it, past the title screen; questions answered
// from a queue (the first button when it is empty), messages and attention lines recorded.
struct Program {
    Silence sound;
    std::unique_ptr<ProgramFiles> files;  // read before the window exists, as main() does
    std::unique_ptr<TForm1> form;
    QList<int> asked;
    QList<int> answers;
    QList<bool> busyWhenAsked;  // the window's state at each "Repeat?"
    QStringList messages;
    explicit Program(const QString& folder) {
        files = std::make_unique<ProgramFiles>(std::filesystem::path(folder.toStdString()));
        files->ReadSettings();
        form = std::make_unique<TForm1>(*files);
        form->setProgramFolder(folder);
        form->setSoundSink(&sound);
        form->setAttentionHandler([this](const QStringList& lines) { messages << lines.join(QLatin1Char('|')); });
        form->setMessageHandler([this](const QString& text) { messages << text; });
        form->setQuestionHandler([this](int state, const QString&) {
            asked << state;
            if (state == QuestionClubRepeat)
                busyWhenAsked << (form->clubBusy() && !form->menuBar()->isEnabled() && !form->canvas()->isEnabled() &&
                                  form->cursor().shape() == Qt::WaitCursor);
            return answers.isEmpty() ? AnswerFirst : answers.takeFirst();
        });
        form->setEndProgramHandler([] {});
        form->EnableStartup();
        form->show();
    }
    bool ready() {
        if (!QTest::qWaitFor([this] { return form->clubStartupDone(); }, 10000)) return false;
        QTest::mouseClick(form->titleScreen(), Qt::LeftButton, {}, QPoint(450, 300));
        form->setTurnInterval(1000000);  // the computer never moves on its own
        return true;
    }
    // The account window as the members window opens it: "Play global rating" ticked (or not).
    void TickRated(bool tick) {
        form->setAccountRunner([tick](TFAcc1& w) {
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            QVERIFY(w.ratedBox()->isEnabled());
            if (tick) w.ratedBox()->click();
        });
    }
    // The tournament command with slot 5, the club account, chosen; `inside` runs while the members
    // window is still open after the click (its request answered).
    void ChooseClubAccount(std::function<void(TFormTable*)> inside = {}) {
        ClubSession* club = &form->club();
        OnModal<TFormTable>([inside, club](TFormTable* t) {
            QVERIFY(t->clubAccountShown());
            ClickArmed(t->slotButton(5));
            if (club->ClubState() == kClubRated) {
                // The rated start waits for the server: the window stays, takes no input, shows it waits.
                QVERIFY(t->busy());
                QVERIFY(t->isVisible());
                QCOMPARE(t->cursor().shape(), Qt::WaitCursor);
                QVERIFY(!t->cancelButton()->isEnabled());
                QVERIFY(!t->slotButton(5)->isEnabled());
                t->reject();  // Escape and Cancel do nothing meanwhile
                QVERIFY(t->isVisible());
            }
            if (!inside) return;
            QVERIFY(QTest::qWaitFor([&] { return !t->busy(); }, 10000));
            inside(t);
            if (t->isVisible()) t->reject();
        });
        form->MGamePCTClick();
    }
    QPoint Point(int row, int col) const {
        const TBoardGeometry& g = BoardGeometry(form->settings().BoardStyle);
        return form->gameScreen()->boardTopLeft() + QPoint(CellLeft(g, col) + 20, CellTop(g, row) + 20);
    }
    // Ends the running game with a win (the computer's last piece taken with the mouse) or a loss (the
    // player surrenders), then waits until the end of the game, the club's requests included, is over.
    bool Finish(int result) {
        const int resultWindow = result == ResultWon ? QuestionWon : QuestionLost;
        if (result == ResultWon) {
            Game& g = form->game();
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
        } else {
            ClickArmed(form->findChild<ArmedButton*>(QStringLiteral("CButton2")));
        }
        return QTest::qWaitFor([&] { return asked.contains(resultWindow) && !form->clubBusy(); }, 15000);
    }
};

}  // namespace

class ClubRatedTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    club::ClubLauncher m_server;
    int m_accounts = 0;

    QString base() const { return m_server.baseUrl(); }

    // A new account on the server, saved in the folder's user file so that the program logs in by itself.
    std::string NewAccount(const QString& serverBase, const ProgramFolder& folder, const std::string& pw) {
        const std::string nick = "Rated" + std::to_string(++m_accounts);
        if (!CreateAccount(serverBase, nick, pw)) return {};
        const InstallationSettings s = folder.installation();
        if (!WriteUserFile(UserFilePath(folder.path.toStdString()), {nick, EncodeWithKey(pw, s.ClubKey, s)}).ok())
            return {};
        return nick;
    }

    TVyxStat Stats() {
        const auto answer = Request(base(), ClubRequest::ReadStats, {std::to_string(kClubGameId)});
        if (!answer) return {};
        const auto stats = ReadStatsAnswer(*answer, kClubGameId);
        return stats ? stats.value() : TVyxStat{};
    }

    std::int64_t Balance(const std::string& nick, const std::string& pw) {
        // The balance is told only to the account's own session.
        ClubClient client;
        const RequestCatalogue catalogue(kDefaultGamePrefix);
        client.setScriptUrl(ClubScript::Accounts, QUrl(base() + QStringLiteral("/club/accounts")));
        std::optional<std::int64_t> balance;
        bool done = false;
        client.post(catalogue.layout(ClubRequest::LoginUser), {nick, pw, "0"}, nullptr, [](const ClubReply&) {});
        client.post(catalogue.layout(ClubRequest::ReadVyxs), {nick, "0"}, nullptr, [&](const ClubReply& reply) {
            if (reply.ok)
                if (auto v = ReadVyxsAnswer(reply.answer)) balance = v.value();
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000) || !balance) return -1;
        return *balance;
    }

private slots:
    void initTestCase() {
        InitKorvelAssets();
        QVERIFY(m_dir.isValid());
        // The games here follow one another faster than real games could.
        const auto started =
            m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                           {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--rate-limit"), QStringLiteral("0"),
                            QStringLiteral("--min-game-seconds"), QStringLiteral("0")});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
    }

    // A lost rated game: the server holds the loss from the first move on, and the result saved at the
    // end is that same record; the account is back to plain logged in.
    void lostGameKeepsTheRecordedLoss() {
        ProgramFolder folder(base());
        const std::string nick = NewAccount(base(), folder, "secret7");
        QVERIFY(!nick.empty());
        const TVyxStat statsBefore = Stats();
        Program p(folder.path);
        QVERIFY(p.ready());
        QCOMPARE(p.form->club().ClubState(), kClubIn);
        p.TickRated(true);
        p.ChooseClubAccount();
        QVERIFY(p.form->game().state().InGame);
        QCOMPARE(p.form->game().state().GameSlot, kClubAccountSlot);
        QCOMPARE(QString::fromStdString(p.form->game().state().OwnName), QString::fromStdString(nick));
        QCOMPARE(p.form->club().ClubState(), kClubRated);
        QCOMPARE(p.form->menuScreen()->clubLamp(), 3);
        const auto during = ServerRecord(base(), nick, "secret7");
        QVERIFY(during);
        QCOMPARE(during->Kon, 1);
        QCOMPARE(during->Won, 1);
        QCOMPARE(during->Sco, -1);
        QCOMPARE(during->KonL, 1);
        QCOMPARE(p.form->club().Game().Kon, 0);  // the program keeps the values from before the game

        QVERIFY(p.Finish(ResultLost));
        const auto after = ServerRecord(base(), nick, "secret7");
        QVERIFY(after);
        TVyxGame expected = *during;
        expected.Rating = after->Rating;
        QCOMPARE(*after, expected);
        QVERIFY(std::abs(after->Rating - during->Rating) < 0.0006);
        QCOMPARE(p.form->club().ClubState(), kClubIn);
        QCOMPARE(p.form->club().Game().Kon, 1);
        QVERIFY(!p.form->club().RatedGameOpen());
        QVERIFY(!p.asked.contains(QuestionClubRepeat));
        // The game's counters reached the statistics: a game with the computer, lost, +1 for the computer.
        TVyxStat stats;
        QVERIFY(QTest::qWaitFor(
            [&] {
                stats = Stats();
                return stats.StatX[0] > statsBefore.StatX[0];
            },
            10000));
        QCOMPARE(stats.StatX[0], statsBefore.StatX[0] + 1);
        QCOMPARE(stats.StatX[1], statsBefore.StatX[1]);
        QCOMPARE(stats.StatX[2], statsBefore.StatX[2] + 1);
        QCOMPARE(stats.StatX[5], statsBefore.StatX[5] + 1);
    }

    // A rated game left for the menu: the server keeps the loss, the account plays no more for the rating.
    void leavingForTheMenuKeepsTheLoss() {
        ProgramFolder folder(base());
        const std::string nick = NewAccount(base(), folder, "secret7");
        QVERIFY(!nick.empty());
        Program p(folder.path);
        QVERIFY(p.ready());
        p.TickRated(true);
        p.ChooseClubAccount();
        QVERIFY(p.form->game().state().InGame);
        p.form->LeaveToMenu();
        QCOMPARE(p.asked, QList<int>{QuestionLeaveMenuScore});
        QVERIFY(!p.form->game().state().InGame);
        QCOMPARE(p.form->club().ClubState(), kClubIn);
        QVERIFY(!p.form->club().RatedGameOpen());
        QCOMPARE(p.form->menuScreen()->clubLamp(), 2);
        const auto kept = ServerRecord(base(), nick, "secret7");
        QVERIFY(kept);
        QCOMPARE(kept->Kon, 1);
        QCOMPARE(kept->Won, 1);
        QCOMPARE(p.form->club().Game().Kon, 0);
    }

    // A rated game won after a record of 4 games, 1 win and 3 losses: 5 games, score -1, rating -0.195.
    void wonGameAfterFourGames() {
        ProgramFolder folder(base());
        const std::string nick = NewAccount(base(), folder, "secret7");
        QVERIFY(!nick.empty());
        QVERIFY(PlayOnServer(base(), nick, "secret7", {ResultWon, ResultLost, ResultLost, ResultLost}));
        Program p(folder.path);
        QVERIFY(p.ready());
        p.TickRated(true);
        p.ChooseClubAccount();
        QCOMPARE(p.form->game().state().GameSlot, kClubAccountSlot);
        QVERIFY(p.Finish(ResultWon));
        const TPlayerSlot& slot = p.form->tournament().slot(kClubAccountSlot);
        QCOMPARE(slot.Games, 5);
        QCOMPARE(slot.Score, -1);
        const auto after = ServerRecord(base(), nick, "secret7");
        QVERIFY(after);
        QCOMPARE(after->Kon, 5);
        QCOMPARE(after->Win, 2);
        QCOMPARE(after->Won, 3);
        QCOMPARE(after->Sco, -1);
        QCOMPARE(after->KonL, 5);
        QCOMPARE(after->ScoL, -1);
        QCOMPARE(FormatRating3(after->Rating), std::string("-0,195"));
        QCOMPARE(p.form->club().ClubState(), kClubIn);
    }

    // The tenth game of a series: Best takes the series score when it is higher, the five series fields
    // are 0 on the server, the series enters the club's list and the place's bonus is credited once.
    void tenthGameEntersTheClubList() {
        struct Case {
            std::vector<int> nine;
            int tenth;
            int bestAfter;
            int score;
            std::int64_t place;
            int bonus;
        };
        std::vector<int> strong(6, ResultWon);
        strong.insert(strong.end(), 3, ResultLost);  // series score 3 after nine games
        std::vector<int> weak(8, ResultLost);
        weak.push_back(ResultWon);  // series score -7
        // A fresh list: the first series takes place 1 (25 Vyxs), a weaker one place 2 (10 Vyxs) and
        // leaves Best at 0.
        const Case cases[] = {{strong, ResultWon, 4, 4, 1, 25}, {weak, ResultLost, 0, -8, 2, 10}};
        for (const Case& c : cases) {
            ProgramFolder folder(base());
            const std::string nick = NewAccount(base(), folder, "secret7");
            QVERIFY(!nick.empty());
            QVERIFY(PlayOnServer(base(), nick, "secret7", c.nine));
            Program p(folder.path);
            QVERIFY(p.ready());
            p.TickRated(true);
            p.ChooseClubAccount();
            QCOMPARE(p.form->game().state().GameSlot, kClubAccountSlot);
            QVERIFY(p.Finish(c.tenth));
            const auto after = ServerRecord(base(), nick, "secret7");
            QVERIFY(after);
            QCOMPARE(after->Kon, 10);
            QCOMPARE(after->Best, c.bestAfter);
            QCOMPARE(after->KonL, 0);
            QCOMPARE(after->WinL, 0);
            QCOMPARE(after->WonL, 0);
            QCOMPARE(after->NihL, 0);
            QCOMPARE(after->ScoL, 0);
            const QString place = QStringLiteral("Your score: %1|Your place: %2").arg(c.score).arg(c.place);
            const QString bonus = QStringLiteral("You get %1 Vyxs!!!").arg(c.bonus);
            QCOMPARE(p.messages.count(place), 1);
            QCOMPARE(p.messages.count(bonus), 1);
            QCOMPARE(p.sound.played.count(QStringLiteral("STop10Y")), 1);
            QCOMPARE(p.form->club().User().R04, c.bonus);
            QCOMPARE(Balance(nick, "secret7"), c.bonus);
            QVERIFY(!p.asked.contains(QuestionWriteRepeat));
        }
    }

    // The account's "?" shows its server record, not the fifth member's; closing the account window
    // without ticking "Play global rating" starts nothing and keeps the members window open.
    void accountQuestionMarkAndNoTick() {
        ProgramFolder folder(base());
        const std::string nick = NewAccount(base(), folder, "secret7");
        QVERIFY(!nick.empty());
        QVERIFY(PlayOnServer(base(), nick, "secret7", {ResultWon, ResultWon, ResultLost}));
        QVERIFY(folder.AddFifthMember());
        Program p(folder.path);
        QVERIFY(p.ready());
        p.TickRated(false);
        bool checked = false;
        p.ChooseClubAccount([&](TFormTable* t) {
            QVERIFY(t->isVisible());
            QVERIFY(!t->chosen().StartConfirmed);
            QCOMPARE(t->slotButton(5)->text(), QString::fromStdString(nick));
            OnModal<TFormInfo>([&](TFormInfo* info) {
                checked = true;
                info->reject();
            });
            ClickArmed(t->infoButton(5));
            QVERIFY(QTest::qWaitFor([&] { return checked; }, 10000));
        });
        QVERIFY(checked);
        QVERIFY(!p.form->game().state().InGame);
        // The account's record from the server, not member 5's (4 games, score 2).
        const TPlayerSlot& slot = p.form->tournament().slot(kClubAccountSlot);
        QCOMPARE(QString::fromStdString(slot.Name), QString::fromStdString(nick));
        QCOMPARE(slot.Games, 3);
        QCOMPARE(slot.Wins, 2);
        QCOMPARE(slot.Score, 1);
        QCOMPARE(p.form->tournament().slot(5).Games, 4);
        QCOMPARE(p.form->club().ClubState(), kClubIn);
    }

    // The server gone when the rated game starts: no game, the account logged out, slot 5 the fifth
    // member again, the red lamp.
    void serverGoneAtTheStart() {
        QTemporaryDir data;
        club::ClubLauncher fragile;
        QVERIFY(fragile.start(QStringLiteral(KORVEL_CLUB_BINARY), {QStringLiteral("--data"), data.path()}).ok());
        ProgramFolder folder(fragile.baseUrl());
        const std::string nick = NewAccount(fragile.baseUrl(), folder, "secret7");
        QVERIFY(!nick.empty());
        QVERIFY(folder.AddFifthMember());
        Program p(folder.path);
        QVERIFY(p.ready());
        QCOMPARE(p.form->club().ClubState(), kClubIn);
        p.form->setAccountRunner([&](TFAcc1& w) {
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            fragile.stop();
            w.ratedBox()->click();
        });
        bool looked = false;
        p.ChooseClubAccount([&](TFormTable* t) {
            looked = true;
            QVERIFY(t->isVisible());
            QVERIFY(!t->clubAccountShown());
            QCOMPARE(t->slotButton(5)->text(), QStringLiteral("Maxim"));
            QVERIFY(t->slotButton(5)->isEnabled());
        });
        QVERIFY(looked);
        QVERIFY(!p.form->game().state().InGame);
        QCOMPARE(p.form->club().ClubState(), kClubOut);
        QCOMPARE(p.form->menuScreen()->clubLamp(), 1);
        QVERIFY(p.messages.contains(LangText(kTxtCouldNotConnectToServer, Language::English)));
    }

    // The server gone when the result is saved: "Repeat?" asked after each failure; "No" leaves the
    // server with the recorded loss and the program with the record from before the game.
    void serverGoneAtTheEnd() {
        QTemporaryDir data;
        club::ClubLauncher fragile;
        const QStringList arguments{QStringLiteral("--data"), data.path()};
        QVERIFY(fragile.start(QStringLiteral(KORVEL_CLUB_BINARY), arguments).ok());
        ProgramFolder folder(fragile.baseUrl());
        const std::string nick = NewAccount(fragile.baseUrl(), folder, "secret7");
        QVERIFY(!nick.empty());
        Program p(folder.path);
        QVERIFY(p.ready());
        p.TickRated(true);
        p.ChooseClubAccount();
        QVERIFY(p.form->game().state().InGame);
        const TVyxGame before = p.form->club().Game();
        fragile.stop();
        p.answers = {AnswerFirst, AnswerSecond};  // "Repeat?": yes, then no
        QVERIFY(p.Finish(ResultWon));
        QCOMPARE(p.asked.count(QuestionClubRepeat), 2);
        QCOMPARE(p.busyWhenAsked, (QList<bool>{true, true}));
        QVERIFY(!p.form->clubBusy());
        QVERIFY(p.form->menuBar()->isEnabled());
        QCOMPARE(p.asked.last(), int(QuestionWon));  // the result window after the club's answer
        QCOMPARE(p.form->club().Game(), before);
        QCOMPARE(p.form->club().ClubState(), kClubIn);
        QVERIFY(!p.form->club().RatedGameOpen());

        club::ClubLauncher again;
        QVERIFY(again.start(QStringLiteral(KORVEL_CLUB_BINARY), arguments).ok());
        const auto kept = ServerRecord(again.baseUrl(), nick, "secret7");
        QVERIFY(kept);
        QCOMPARE(kept->Kon, 1);
        QCOMPARE(kept->Won, 1);
        QCOMPARE(kept->Win, 0);
    }

    // The members window with the club account, in English and Russian, in both themes (only when
    // KORVEL_SHOTS_DIR names a folder; run it on a display).
    void screenshots() {
        const QString dir = qEnvironmentVariable("KORVEL_SHOTS_DIR");
        if (dir.isEmpty()) QSKIP("KORVEL_SHOTS_DIR not set");
        ProgramFolder folder(base());
        const std::string nick = NewAccount(base(), folder, "secret7");
        QVERIFY(!nick.empty());
        Program p(folder.path);
        QVERIFY(p.ready());
        p.form->move(0, 0);
        for (int language : {0, 1})
            for (int theme : {0, 1}) {
                p.form->ApplyOption(OptionKind::Language, language);
                p.form->ApplyOption(OptionKind::Theme, theme);
                const QString name = QStringLiteral("%1/members-club-%2-theme%3.png")
                                         .arg(dir, language == 0 ? QStringLiteral("en") : QStringLiteral("ru"))
                                         .arg(theme);
                OnModal<TFormTable>([&](TFormTable* t) {
                    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                                     Qt::NoModifier);
                    // The pointer on the account's button in the light theme: its hover colours.
                    QApplication::sendEvent(t->slotButton(theme == 1 ? 5 : 1), &move);
                    QTest::qWait(400);
                    QProcess::execute(QStringLiteral("import"),
                                      {QStringLiteral("-window"), QStringLiteral("root"), name});
                    t->reject();
                });
                p.form->MGamePCTClick();
                // The account's "?" (its record from the server) and the question after a failed save.
                OnModal<TFormTable>([&](TFormTable* t) {
                    OnModal<TFormInfo>([&](TFormInfo* info) {
                        QTest::qWait(300);
                        info->grab().save(QStringLiteral("%1/members-club-info-%2-theme%3.png")
                                              .arg(dir, language == 0 ? QStringLiteral("en") : QStringLiteral("ru"))
                                              .arg(theme));
                        info->reject();
                    });
                    ClickArmed(t->infoButton(5));
                    QVERIFY(QTest::qWaitFor([&] { return !t->busy(); }, 10000));
                    t->reject();
                });
                p.form->MGamePCTClick();
                TFormQuest question(QuestionClubRepeat, QString(), p.form.get());
                question.show();
                QTest::qWait(300);
                question.grab().save(QStringLiteral("%1/club-repeat-%2-theme%3.png")
                                         .arg(dir, language == 0 ? QStringLiteral("en") : QStringLiteral("ru"))
                                         .arg(theme));
                question.hide();
            }
    }
};

QTEST_MAIN(ClubRatedTest)
#include "ClubRatedTest.moc"
