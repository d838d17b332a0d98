// Two main windows in one process play network games against each other over 127.0.0.1, driven by mouse
// events on their boards, under the offscreen platform: the connection windows in both roles, a game with a
// capture of several jumps where both boards stay equal up to the half turn, the chat in the colours of both
// sides, a draw refused and then agreed, a surrender with the clocks standing while its notice is open, a
// failed join tried again, leaving a running game and leaving a finished one, and the network tournament's
// history in both program folders.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "NetGameCopy.h"
#include "club/ClubSession.h"
#include "club/ui/TFAcc1.h"
#include "game/match/RemoteOpponent.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormPw.h"
#include "net/PeerLink.h"
#include "presentation/BoardGeometry.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "storage/NetHistory.h"

using namespace korvel;

using namespace korvel::testing;

class NetGameTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Copy> host, guest;

    // Both copies in a network game of `slot`: the host creates it, the guest joins.
    void Connect(int slot) {
        host = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("host")));
        guest = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("guest")));
        const QString port = QString::number(FreePort());
        slot == kSingleGameSlot ? host->form->MGameNet1Click() : host->form->MGameNetTClick();
        TFormPw* hostWindow = host->form->connectionWindow();
        QVERIFY(hostWindow);
        hostWindow->nameEdit()->setText(QStringLiteral("Host1"));
        hostWindow->againEdit()->setText(port);
        hostWindow->Confirm();
        QVERIFY(hostWindow->ConnectPending());

        slot == kSingleGameSlot ? guest->form->MGameNet1Click() : guest->form->MGameNetTClick();
        TFormPw* guestWindow = guest->form->connectionWindow();
        QVERIFY(guestWindow);
        QTest::mouseClick(guestWindow->clientItem(), Qt::LeftButton);
        guestWindow->nameEdit()->setText(QStringLiteral("Guest2"));
        guestWindow->passwordEdit()->setText(QStringLiteral("127.0.0.1"));
        guestWindow->againEdit()->setText(port);
        guestWindow->Confirm();
        QTRY_VERIFY(host->s().InGame && guest->s().InGame);
        QVERIFY(!host->form->connectionWindow() && !guest->form->connectionWindow());
        QCOMPARE(host->s().GameSlot, slot);
        QCOMPARE(host->s().OpponentName, std::string("Guest2"));
        QCOMPARE(guest->s().OpponentName, std::string("Host1"));
        QCOMPARE(host->s().FirstSide, 2);
        QCOMPARE(guest->s().FirstSide, 1);
    }

    // The side to move plays by mouse, jump by jump: its first step is step `choice` (modulo their number)
    // of its own view in the order the rules give them, each further jump the first; returns the number of
    // jumps of the move, 0 when nobody could move.
    int PlayOneMove(int choice = 0, Copy** moved = nullptr) {
        Copy* mover = nullptr;
        QElapsedTimer t;
        t.start();
        while (!mover && t.elapsed() < 10000) {
            if (host->MayMove())
                mover = host.get();
            else if (guest->MayMove())
                mover = guest.get();
            else if (host->s().GameResult != ResultRunning || guest->s().GameResult != ResultRunning)
                return 0;
            else
                QTest::qWait(2);
        }
        if (!mover) return 0;
        if (moved) *moved = mover;
        const int before = mover->s().history.moveNumber + static_cast<int>(mover->s().history.lines.size());
        int jumps = 0;
        do {
            const auto steps = EnumerateSteps(mover->s().board, mover->s().movable);
            if (steps.empty()) break;
            mover->Drag(steps[jumps == 0 ? static_cast<std::size_t>(choice) % steps.size() : 0]);
            ++jumps;
        } while (mover->s().SideToMove == 2 && mover->s().GameResult == ResultRunning &&
                 mover->s().drag.SelectedRow == 0 && mover->s().movable.mustCapture && jumps < 12 &&
                 before == mover->s().history.moveNumber + static_cast<int>(mover->s().history.lines.size()));
        return jumps;
    }

    // Both boards are the same position, half turned, once the receiving copy has played every step.
    void WaitForBothBoardsEqual() {
        QTRY_VERIFY_WITH_TIMEOUT(host->s().board == Turned(guest->s().board) && !host->remote()->StepWaiting() &&
                                     !guest->remote()->StepWaiting(),
                                 5000);
    }

    // The host window waits; a raw connection sends the request `request`, one byte at a time when asked.
    std::unique_ptr<QTcpSocket> RawGuest(const QByteArray& request, bool byteByByte = false) {
        host = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("host")));
        const quint16 port = FreePort();
        host->form->MGameNet1Click();
        TFormPw* window = host->form->connectionWindow();
        window->nameEdit()->setText(QStringLiteral("Host1"));
        window->againEdit()->setText(QString::number(port));
        window->Confirm();
        auto raw = std::make_unique<QTcpSocket>();
        raw->connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!raw->waitForConnected(3000)) return nullptr;
        if (byteByByte) {
            for (char c : request) {
                raw->write(&c, 1);
                raw->flush();
                QTest::qWait(3);
            }
        } else {
            raw->write(request);
        }
        return raw;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString dist = QStringLiteral(KORVEL_TEST_DIST_DIR);
        QFile::link(dist + QStringLiteral("/VyxBoards02.rcc"), m_dir.filePath(QStringLiteral("VyxBoards02.rcc")));
        for (const char* name : {"host", "guest"}) QDir(m_dir.path()).mkdir(QString::fromLatin1(name));
    }

    void init() {
        for (const char* name : {"host", "guest"}) {
            const QString file = m_dir.filePath(QString::fromLatin1(name) + QStringLiteral("/Korvel.net"));
            QFile::remove(file);
            QVERIFY(WriteNetHistory(file.toStdString(), DeliveredNetHistory("STD")));
        }
    }
    void cleanup() {
        host.reset();
        guest.reset();
    }

    void gameWithCapturesChatAndDraws() {
        Connect(kSingleGameSlot);
        int longest = 0;
        // Choosing step number "move" of each position reaches a capture of two jumps in the sixth move.
        for (int move = 0; move < 40 && longest < 2; ++move) {
            const int jumps = PlayOneMove(move);
            if (jumps == 0) break;
            longest = std::max(longest, jumps);
            WaitForBothBoardsEqual();
        }
        QVERIFY2(longest >= 2, "no capture of several jumps came up");
        // The moves of both histories are the same lines (the header names each player first on his copy).
        const auto moves = [](const Copy& c) {
            return std::vector<std::string>(c.s().history.lines.begin() + 4, c.s().history.lines.end());
        };
        QTRY_COMPARE(moves(*host), moves(*guest));
        QCOMPARE(host->s().history.lines[2], std::string("Host1/Guest2"));
        QCOMPARE(guest->s().history.lines[2], std::string("Guest2/Host1"));

        // Chat both ways: each line in the colour of its writer's pieces (set 1: the host's blue, the red).
        host->form->gameScreen()->chatLine()->setText(QStringLiteral("Hello"));
        QTest::keyClick(host->form->gameScreen()->chatLine(), Qt::Key_Return);
        guest->form->gameScreen()->chatLine()->setText(QStringLiteral("Привет"));
        QTest::keyClick(guest->form->gameScreen()->chatLine(), Qt::Key_Return);
        QTRY_COMPARE(host->form->gameScreen()->chatList()->count(), 2);
        QTRY_COMPARE(guest->form->gameScreen()->chatList()->count(), 2);
        const QColor blue(0, 0, 255), red(255, 0, 0);
        for (Copy* c : {host.get(), guest.get()}) {
            QListWidget* list = c->form->gameScreen()->chatList();
            const bool hostFirst = list->item(0)->text() == QStringLiteral("Hello");
            QListWidgetItem* hello = list->item(hostFirst ? 0 : 1);
            QListWidgetItem* privet = list->item(hostFirst ? 1 : 0);
            QCOMPARE(hello->text(), QStringLiteral("Hello"));
            QCOMPARE(privet->text(), QStringLiteral("Привет"));
            QCOMPARE(hello->foreground().color(), blue);
            QCOMPARE(privet->foreground().color(), red);
        }
        QVERIFY(guest->sound.played.contains(QStringLiteral("SMessage")));
        QVERIFY(host->form->gameScreen()->chatLine()->text().isEmpty());

        // A draw offered and refused: the offering side cannot move until the answer, then plays on.
        QTRY_VERIFY(host->MayMove() || guest->MayMove());
        Copy* offering = host->MayMove() ? host.get() : guest.get();
        Copy* other = offering == host.get() ? guest.get() : host.get();
        other->answers << AnswerSecond;  // "No" to question 14
        offering->form->DrawClick();
        QVERIFY(offering->s().DrawOffered);
        QVERIFY(!offering->form->match().InputAllowed());
        QTRY_VERIFY(offering->asked.contains(QuestionOpponentRefusedDraw));
        QVERIFY(other->asked.contains(QuestionAgreeDraw));
        QVERIFY(!offering->s().DrawOffered);
        QVERIFY(offering->MayMove());
        QCOMPARE(offering->s().GameResult, int(ResultRunning));

        // Offered again and agreed: both copies end drawn.
        offering->form->DrawClick();
        QTRY_COMPARE(offering->s().GameResult, int(ResultDraw));
        QCOMPARE(other->s().GameResult, int(ResultDraw));
        QVERIFY(offering->asked.contains(QuestionOpponentAgreedDraw));
        QVERIFY(!offering->s().InGame || offering->s().GamePhase >= PhaseEnded);

        // Leaving after the end shows nothing on the other side.
        const int messagesBefore = other->messages.size();
        host->form->LeaveToMenu();
        QTest::qWait(200);
        QCOMPARE(other->messages.size(), messagesBefore);
        QCOMPARE(other->s().GameResult, int(ResultDraw));
    }

    void surrender() {
        Connect(kSingleGameSlot);
        // Only a table's game has a time limit to show.
        QVERIFY(!host->form->findChild<QWidget*>(QStringLiteral("VyxLabelLeft"))->isVisible());
        QVERIFY(PlayOneMove() > 0);
        WaitForBothBoardsEqual();
        QTRY_VERIFY(guest->MayMove());
        guest->form->SurrenderClick();
        QCOMPARE(guest->s().GameResult, int(ResultLost));
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        QVERIFY(host->asked.contains(QuestionOpponentSurrendered));
        QVERIFY(guest->remote() == nullptr || guest->form->match().netFlags().GameCutShort);
    }

    // The opponent's surrender is known before its notice opens: both clocks stand while it is open.
    void theClocksStandWhileTheNoticeIsOpen() {
        Connect(kSingleGameSlot);
        QVERIFY(PlayOneMove() > 0);
        WaitForBothBoardsEqual();
        QTRY_VERIFY(guest->MayMove());
        bool runningAtNotice = true;
        QString atNotice, atClose;
        host->form->setQuestionHandler([this, &runningAtNotice, &atNotice, &atClose](int state, const QString&) {
            host->asked << state;
            if (state == QuestionOpponentSurrendered) {
                runningAtNotice = host->s().OwnClockRunning || host->s().OpponentClockRunning;
                atNotice = QString::fromStdString(host->form->game().ClockText());
                QTest::qWait(1300);  // the player reads the notice; the clocks' timers would tick meanwhile
                atClose = QString::fromStdString(host->form->game().ClockText());
            }
            return int(AnswerFirst);
        });
        guest->form->SurrenderClick();
        QTRY_VERIFY(host->asked.contains(QuestionOpponentSurrendered));
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        QVERIFY(!runningAtNotice);
        QCOMPARE(atClose, atNotice);
        QCOMPARE(QString::fromStdString(host->form->game().ClockText()), atNotice);
    }

    // A join that finds no game leaves the connection window usable at once; the role and the address are
    // kept, also when the window is opened again, and the next try joins.
    void aFailedJoinIsTriedAgain() {
        guest = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("guest")));
        const QString port = QString::number(FreePort());
        guest->form->MGameNet1Click();
        TFormPw* window = guest->form->connectionWindow();
        QVERIFY(window);
        QTest::mouseClick(window->clientItem(), Qt::LeftButton);
        window->nameEdit()->setText(QStringLiteral("Guest2"));
        window->passwordEdit()->setText(QStringLiteral("127.0.0.1"));
        window->againEdit()->setText(port);
        window->Confirm();
        QTRY_COMPARE_WITH_TIMEOUT(window->messageLabel()->text(), Tx(kTxtNoAccessibleGames), 3000);
        QVERIFY(window->okButton()->isEnabled());
        QVERIFY(window->clientItem()->isChecked());
        QCOMPARE(window->passwordEdit()->text(), QStringLiteral("127.0.0.1"));
        // Closed and opened again in the same run.
        window->Cancel();
        QTRY_VERIFY(!guest->form->connectionWindow());
        guest->form->MGameNet1Click();
        window = guest->form->connectionWindow();
        QVERIFY(window);
        QVERIFY(window->clientItem()->isChecked());
        QCOMPARE(window->passwordEdit()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(window->againEdit()->text(), port);
        QCOMPARE(window->nameEdit()->text(), QStringLiteral("Guest2"));

        host = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("host")));
        host->form->MGameNet1Click();
        TFormPw* hostWindow = host->form->connectionWindow();
        QVERIFY(hostWindow->serverItem()->isChecked());
        hostWindow->nameEdit()->setText(QStringLiteral("Host1"));
        hostWindow->againEdit()->setText(port);
        hostWindow->Confirm();
        QVERIFY(hostWindow->ConnectPending());
        window->Confirm();
        QTRY_VERIFY(host->s().InGame && guest->s().InGame);
        QCOMPARE(guest->s().OpponentName, std::string("Host1"));
    }

    void leavingARunningGame() {
        Connect(kSingleGameSlot);
        QVERIFY(PlayOneMove() > 0);
        WaitForBothBoardsEqual();
        guest->form->LeaveToMenu();
        QVERIFY(guest->asked.contains(QuestionLeaveMenuNet) || guest->asked.contains(QuestionLeaveGameNet));
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        QVERIFY(host->messages.contains(Tx(kTxtClientInterruptedGame)));
        QVERIFY(guest->messages.isEmpty() || !guest->messages.contains(Tx(kTxtServerInterruptedGame)));
    }

    void networkTournamentRecordsBothHistories() {
        Connect(kNewMemberSlot);
        QVERIFY(PlayOneMove() > 0);
        WaitForBothBoardsEqual();
        QTRY_VERIFY(guest->MayMove());
        guest->form->SurrenderClick();
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        for (const auto& [name, own, opponent, wins, losses] :
             {std::tuple{"host", "Host1", "Guest2", 1, 0}, std::tuple{"guest", "Guest2", "Host1", 0, 1}}) {
            const std::string file =
                m_dir.filePath(QString::fromLatin1(name) + QStringLiteral("/Korvel.net")).toStdString();
            QVERIFY(VerifyNetFile(file));
            const auto history = ReadNetHistory(file);
            QVERIFY(history);
            const NetHistoryEntry& top = history->Entries[0];
            QCOMPARE(top.OwnName, std::string(own));
            QCOMPARE(top.OpponentName, std::string(opponent));
            QCOMPARE(top.OwnWins, wins);
            QCOMPARE(top.OpponentWins, losses);
            QCOMPARE(top.Games, 1);
        }
    }

    void aRawPeerWithBadInput_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("result");  // the host's result once the input has been handled
        QTest::addColumn<bool>("message");
        QTest::newRow("illegal step") << QByteArray("hh1111#### #### ####") << int(ResultWon) << true;
        QTest::newRow("digits 0 and 9") << QByteArray("hh0990#### #### ####") << int(ResultWon) << true;
        QTest::newRow("acceptance without an offer")
            << QByteArray("hxni2 #### #### ####") << int(ResultRunning) << false;
        QTest::newRow("refusal without an offer") << QByteArray("hxni3 #### #### ####") << int(ResultRunning) << false;
        QTest::newRow("time outside a table") << QByteArray("hxtim #### #### ####") << int(ResultRunning) << false;
        QTest::newRow("a report that is no time") << QByteArray("ht99999999 #### ####") << int(ResultRunning) << false;
        QTest::newRow("abort to a server") << QByteArray("abort") << int(ResultRunning) << false;
        QTest::newRow("megabytes of garbage") << QByteArray(3 << 20, 'x') << int(ResultWon) << true;
        QTest::newRow("surrender") << QByteArray("hxwon #### #### ####") << int(ResultWon) << false;
    }
    void aRawPeerWithBadInput() {
        QFETCH(QByteArray, input);
        QFETCH(int, result);
        QFETCH(bool, message);
        // A name with a line break, a NUL and 30 characters, sent one byte at a time.
        const QByteArray request = QByteArray("vyx2415connect1A\r\nB\0CDEFGHIJKLMNOPQRSTUVWXYZ1234", 45);
        auto raw = RawGuest(request, true);
        QVERIFY(raw);
        QTRY_VERIFY(host->s().InGame);
        QCOMPARE(host->s().OpponentName, std::string("A__B_CDEFG"));
        QTRY_VERIFY(raw->bytesAvailable() > 0);
        QCOMPARE(raw->readAll(), QByteArray("connect2Host1"));
        // The host moves first; the raw peer answers with its input.
        QVERIFY(PlayOneMove() == 1);
        QTRY_VERIFY(raw->bytesAvailable() >= 20);
        QVERIFY(raw->readAll().startsWith("hh"));
        raw->write(input);
        raw->flush();
        QTest::qWait(300);
        QTRY_COMPARE(host->s().GameResult, result);
        QCOMPARE(host->messages.contains(Tx(kTxtClientInterruptedGame)), message);
        if (result == ResultRunning) {
            QVERIFY(host->s().InGame);
            QVERIFY(!host->s().DrawOffered);
        }
        // Whatever came, the copy goes back to the menu and can start again.
        host->form->LeaveToMenu();
        QVERIFY(!host->s().InGame);
    }

    void aDisconnectWhileAQuestionIsOpen() {
        auto raw = RawGuest("vyx2415connect1Raw");
        QVERIFY(raw);
        QTRY_VERIFY(host->s().InGame);
        QVERIFY(PlayOneMove() == 1);
        QTest::qWait(50);
        QTcpSocket* socket = raw.get();
        host->form->setQuestionHandler([this, socket](int state, const QString&) {
            host->asked << state;
            if (state == QuestionAgreeDraw) {
                // The peer goes while the player still thinks about the offer.
                socket->abort();
                QTest::qWait(300);
            }
            return int(AnswerFirst);
        });
        raw->write("hxni1 #### #### ####");
        QTRY_VERIFY(host->asked.contains(QuestionAgreeDraw));
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        QVERIFY(host->messages.contains(Tx(kTxtClientInterruptedGame)));
    }

    void aSurrenderAfterTheEndDoesNothing() {
        auto raw = RawGuest("vyx2415connect1Raw");
        QVERIFY(raw);
        QTRY_VERIFY(host->s().InGame);
        QVERIFY(PlayOneMove() == 1);
        raw->write("hxwon #### #### ####");
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        raw->write("hxwon #### #### ####");
        raw->flush();
        QTest::qWait(200);
        QCOMPARE(host->s().GameResult, int(ResultWon));
        QCOMPARE(host->asked.count(QuestionOpponentSurrendered), 1);
        // A second connection during the game is not taken.
        QTcpSocket late;
        late.connectToHost(QStringLiteral("127.0.0.1"), host->remote()->link().listeningPort());
        QVERIFY(!late.waitForConnected(500) || late.waitForDisconnected(2000));
    }

    void aDisconnectWithACaptureStillQueued() {
        Connect(kNewMemberSlot);
        // The turn timers are driven by hand here, so the jumps of a capture can be left waiting.
        host->form->setTurnInterval(1000000);
        guest->form->setTurnInterval(1000000);
        const auto pumpUntilEqual = [this] {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 5000 && host->s().board != Turned(guest->s().board)) {
                host->form->match().Timer1Timer();
                guest->form->match().Timer1Timer();
                QTest::qWait(2);
            }
            return host->s().board == Turned(guest->s().board);
        };
        // Choosing step 6 × "move" of each position reaches a capture of three jumps in the thirteenth move.
        Copy* mover = nullptr;
        int jumps = 0;
        for (int move = 0; move < 40; ++move) {
            jumps = PlayOneMove(move * 6, &mover);
            QVERIFY(jumps > 0);
            if (jumps >= 3) break;
            QVERIFY(pumpUntilEqual());
        }
        QVERIFY2(jumps >= 3, "no capture of three jumps came up");
        Copy* receiver = mover == host.get() ? guest.get() : host.get();
        QTRY_COMPARE(receiver->remote()->steps().WaitingSteps(), std::size_t(jumps - 1));
        const Board final = mover->s().board;
        const int moverResult = mover->s().GameResult;
        // The mover closes its window with the capture still waiting on the other side.
        mover->form->close();
        QTRY_VERIFY(receiver->s().GameResult != ResultRunning);
        QCOMPARE(receiver->s().board, Turned(final));
        const bool rulesEnded = moverResult != ResultRunning;
        QCOMPARE(receiver->s().GameResult, int(rulesEnded ? ResultLost : ResultWon));
        QCOMPARE(receiver->messages.contains(Tx(kTxtClientInterruptedGame)) ||
                     receiver->messages.contains(Tx(kTxtServerInterruptedGame)),
                 !rulesEnded);
        // Both network histories agree: the one who lost has it recorded as lost.
        const QString moverName = mover == host.get() ? QStringLiteral("host") : QStringLiteral("guest");
        const auto moverFile = ReadNetHistory(m_dir.filePath(moverName + QStringLiteral("/Korvel.net")).toStdString());
        QVERIFY(moverFile);
        QCOMPARE(moverFile->Entries[0].Games, 1);
        QCOMPARE(moverFile->Entries[0].OwnWins, rulesEnded ? 1 : 0);
        QCOMPARE(moverFile->Entries[0].OpponentWins, rulesEnded ? 0 : 1);
        const QString receiverName =
            moverName == QStringLiteral("host") ? QStringLiteral("guest") : QStringLiteral("host");
        const auto receiverFile =
            ReadNetHistory(m_dir.filePath(receiverName + QStringLiteral("/Korvel.net")).toStdString());
        QVERIFY(receiverFile);
        QCOMPARE(receiverFile->Entries[0].Games, 1);
        QCOMPARE(receiverFile->Entries[0].OwnWins, rulesEnded ? 0 : 1);
    }

    // A club server that never answers holds up neither the network game nor its clocks: while the
    // account window waits for it (busy, still painting), the clocks of both copies keep counting and the
    // game goes on; the window's requests fail after the read timeout.
    void clocksTickWhileTheClubIsSilent() {
        Connect(kSingleGameSlot);
        QVERIFY(PlayOneMove() > 0);
        WaitForBothBoardsEqual();
        QTcpServer silent;  // takes the connection and never says a word
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        ClubSession& club = host->form->club();
        club.client().setScriptUrl(ClubScript::Accounts,
                                   QUrl(QStringLiteral("http://127.0.0.1:%1/club/accounts").arg(silent.serverPort())));
        TFAcc1 window(club, host->folder.toStdString(), false, Language::English);
        window.show();
        const auto clocks = [](const Copy& c) { return c.s().OwnTime + c.s().OpponentTime; };
        const double hostBefore = clocks(*host), guestBefore = clocks(*guest);
        window.ReadOnOpening();
        QTest::qWait(2500);
        QVERIFY(window.busy());
        QVERIFY2(clocks(*host) >= hostBefore + 1.5, qPrintable(QString::number(clocks(*host) - hostBefore)));
        QVERIFY2(clocks(*guest) >= guestBefore + 1.5, qPrintable(QString::number(clocks(*guest) - guestBefore)));
        QVERIFY(PlayOneMove() > 0);  // the game goes on meanwhile
        WaitForBothBoardsEqual();
        QVERIFY(QTest::qWaitFor([&] { return !window.busy(); }, 15000));
        QCOMPARE(club.ClubState(), kClubOut);
    }

    // c3-d4, f6-e5, then d4:f6 taken hold of while the opponent's piece is still sliding to e5: the press
    // is kept until the turn is handed over, so the capture is played whether the piece is let go during
    // the slide or after it; a drop on a square the piece may not reach puts it back and keeps the turn.
    void aDragStartedWhileTheOpponentsStepSlides_data() {
        QTest::addColumn<bool>("releaseDuringSlide");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("captured");
        QTest::newRow("let go after the hand-over") << false << QStringLiteral("f6") << true;
        QTest::newRow("let go during the slide") << true << QStringLiteral("f6") << true;
        QTest::newRow("dropped on a square it may not reach") << true << QStringLiteral("c5") << false;
    }
    void aDragStartedWhileTheOpponentsStepSlides() {
        QFETCH(bool, releaseDuringSlide);
        QFETCH(QString, target);
        QFETCH(bool, captured);
        Connect(kSingleGameSlot);
        const auto square = [](const Copy& c, const char* name) {
            for (int r = 3; r <= 10; ++r)
                for (int col = 3; col <= 10; ++col)
                    if (QString::fromStdString(SquareName(r, col, c.s().FirstSide))
                            .compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                        return QPoint(col, r);
            return QPoint();
        };
        const auto step = [&](const Copy& c, const char* from, const char* to) {
            const QPoint a = square(c, from), b = square(c, to);
            return Step{a.y(), a.x(), b.y(), b.x()};
        };
        QTRY_VERIFY(host->MayMove());
        host->Drag(step(*host, "c3", "d4"));
        QTRY_VERIFY(guest->MayMove());
        guest->Drag(step(*guest, "f6", "e5"));
        QVERIFY(QTest::qWaitFor([&] { return host->form->gameScreen()->slideRunning(); }, 5000));

        const Step capture = step(*host, "d4", target.toLatin1().constData());
        QWidget* canvas = host->form->gameScreen();
        QTest::mousePress(canvas, Qt::LeftButton, {}, host->Point(capture.fromRow, capture.fromCol));
        QTest::mouseMove(canvas, host->Point(capture.toRow, capture.toCol));
        if (releaseDuringSlide)
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, host->Point(capture.toRow, capture.toCol));
        QVERIFY2(host->form->gameScreen()->slideRunning(), "the press came after the slide; the test proves nothing");
        QTRY_VERIFY(!host->form->gameScreen()->slideRunning() && !host->form->match().stepBeingShown());
        if (!releaseDuringSlide) {
            // The piece is in the player's hand once the opponent's move is handed over.
            QVERIFY(host->s().drag.Dragging);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, host->Point(capture.toRow, capture.toCol));
        }
        QVERIFY(!host->s().drag.Dragging);
        const QPoint d4 = square(*host, "d4"), e5 = square(*host, "e5"), f6 = square(*host, "f6");
        if (captured) {
            QCOMPARE(int(host->s().board.at(d4.y(), d4.x())), int(Empty));
            QCOMPARE(int(host->s().board.at(e5.y(), e5.x())), int(Empty));
            QCOMPARE(int(host->s().board.at(f6.y(), f6.x())), int(BottomMan));
            QCOMPARE(host->s().SideToMove, 1);
            WaitForBothBoardsEqual();
        } else {
            QCOMPARE(int(host->s().board.at(d4.y(), d4.x())), int(BottomMan));
            QCOMPARE(int(host->s().board.at(e5.y(), e5.x())), int(TopMan));
            QVERIFY(host->MayMove());
            // The piece is back on its square in the picture too, and the capture can be played now.
            host->Drag(step(*host, "d4", "f6"));
            QCOMPARE(int(host->s().board.at(f6.y(), f6.x())), int(BottomMan));
        }
    }

    void againstKorvelPeer() {
        host = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("host")));
        const quint16 port = FreePort();
        host->form->MGameNet1Click();
        TFormPw* window = host->form->connectionWindow();
        window->nameEdit()->setText(QStringLiteral("Host1"));
        window->againEdit()->setText(QString::number(port));
        window->Confirm();
        QProcess peer;
        peer.start(QStringLiteral(KORVEL_TEST_TOOLS_DIR "/korvel-peer"),
                   {QStringLiteral("--join"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--name"),
                    QStringLiteral("Peer"), QStringLiteral("--level"), QStringLiteral("7")});
        QVERIFY(peer.waitForStarted());
        QTRY_VERIFY(host->s().InGame);
        QCOMPARE(host->s().OpponentName, std::string("Peer"));
        // The window's player takes the first step each time; the peer's computer answers.
        QElapsedTimer t;
        t.start();
        while (host->s().GameResult == ResultRunning && t.elapsed() < 60000) {
            if (host->MayMove()) {
                const auto steps = EnumerateSteps(host->s().board, host->s().movable);
                if (!steps.empty()) host->Drag(steps.front());
            }
            QTest::qWait(2);
        }
        QVERIFY(host->s().GameResult != ResultRunning);
        // A bound against a hang only: on a loaded machine the peer's last search may take seconds. The
        // peer may also have ended already while the loop above served events: waitForFinished() then
        // says false, so the test asks the process's state instead.
        QTRY_VERIFY_WITH_TIMEOUT(peer.state() == QProcess::NotRunning, 60000);
        QCOMPARE(peer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(peer.exitCode(), 0);
        const QString out = QString::fromUtf8(peer.readAllStandardOutput());
        const QString expected = host->s().GameResult == ResultWon    ? QStringLiteral("result lost")
                                 : host->s().GameResult == ResultLost ? QStringLiteral("result won")
                                                                      : QStringLiteral("result drawn");
        QVERIFY2(out.contains(expected), qPrintable(expected + QStringLiteral(" | ") + out.right(300)));
        QVERIFY(out.contains(QStringLiteral("< connect2Host1")));
    }
};

QTEST_MAIN(NetGameTest)
#include "NetGameTest.moc"
