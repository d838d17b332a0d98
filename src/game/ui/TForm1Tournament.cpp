// The main window's part of the tournament against the computer: the start through the club members
// window, the Score, Champions and network history commands, the end of a game for the members file and
// the club server, and the penalty for leaving a running tournament game.

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QPointer>

#include <memory>

#include "club/ClubSession.h"
#include "game/LocalTournament.h"
#include "game/ProgramFiles.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormInfo.h"
#include "game/ui/TFormTable.h"
#include "presentation/AssetNames.h"
#include "presentation/FilePaths.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/StorageText.h"
#include "presentation/widgets/UiText.h"
#include "storage/InstallationSettings.h"
#include "storage/NetHistory.h"

namespace korvel {

// Wires the tournament menu commands to the main window and carries a tournament game against the
// computer from its start to its settled result. Starting reads the members file on demand, lets
// the player choose in a modal table window and hands the confirmed choice to the match before the
// game starts. At the end, PayGameEnd settles what the finish owes in a fixed order, then chains
// the club save, the questions, the top-ten display, the world submission and the club series
// entry through callbacks, so each step begins only when the previous one calls back. While a club
// request is outstanding, SetClubBusy locks the menu bar and the board.
void TForm1::ConnectTournamentCommands() {
    const MainMenus& m = *m_menus;
    connect(m.MGamePCT, &QAction::triggered, this, &TForm1::MGamePCTClick);
    connect(m.MScore, &QAction::triggered, this, &TForm1::ScoreClick);
    connect(m.MChamp, &QAction::triggered, this, &TForm1::MChampClick);
    connect(m.MNetHist, &QAction::triggered, this, &TForm1::MNetClick);
}

// The members data lives in m_files; every tournament command in this file reaches it through this
// accessor.
LocalTournament& TForm1::tournament() { return m_files.tournament(); }

// Loads at most once: an already loaded club returns true at once; a failed read shows its storage
// message and returns false, so the caller stops.
bool TForm1::EnsureClubLoaded() {
    if (tournament().loaded()) return true;
    if (const auto read = tournament().Load(); !read) {
        m_showMessage(StorageText(read));
        return false;
    }
    return true;
}

void TForm1::MGamePCTClick() {
    // No new start during a running game, and without a readable members file there is nothing to
    // choose from.
    if (state().InGame || !EnsureClubLoaded()) return;
    GameSetup chosen;
    {
        // The enclosing braces destroy the table window before the game starts; only the copied
        // choice outlives it.
        TFormTable table(tournament(), m_settings.PlayerName, m_settings.Theme, this);
        // Slot 5 is the club account while logged in (the club exists once the start-up reached it).
        if (m_club)
            table.setClub(
                m_club, [this] { OpenAccountWindow(true); }, [this](const QString& line) { ShowAttention(line); });
        table.exec();
        chosen = table.chosen();
    }
    // Closing the table without confirming leaves the match and the members data unchanged.
    if (!chosen.StartConfirmed) return;
    m_match->PrepareTournamentStart(tournament(), chosen);
    StartGame(chosen);
}

void TForm1::ScoreClick() {
    const GameState& s = m_match->state();
    // The score window needs a running game whose Score command is enabled and whose slot lies
    // from 1 to kClubAccountSlot; any other slot has no member record to show.
    if (!s.InGame || !s.commands.Score || s.GameSlot < 1 || s.GameSlot > kClubAccountSlot) return;
    // The factory returns a new window; the unique_ptr deletes it once the blocking exec returns.
    std::unique_ptr<TFormInfo> info(TFormInfo::ForPlayer(tournament().slot(s.GameSlot), m_settings.Theme, this));
    info->exec();
}

void TForm1::MChampClick() {
    if (!EnsureClubLoaded()) return;
    std::unique_ptr<TFormInfo> info(TFormInfo::ForChampions(tournament().club().LocalTopTen, m_settings.Theme, this));
    info->exec();
}

void TForm1::MNetClick() {
    // The history file is read again on every command; a failed read shows its storage message and
    // opens no window.
    const auto history = ReadNetHistory(PathIn(m_programFolder, kNetHistoryFileName));
    if (!history) {
        m_showMessage(StorageText(history));
        return;
    }
    std::unique_ptr<TFormInfo> info(TFormInfo::ForNetworkHistory(*history, m_settings.Theme, this));
    info->exec();
}

void TForm1::PayGameEnd(const TournamentFinish& owes, const std::vector<QuestionState>& questions) {
    // These four steps run at once, before any window; the rest waits for the club save to call
    // back.
    if (owes.tableRating) FinishTableGame();
    if (m_club) m_club->SendGameCounters(owes.counters);
    if (owes.netResult) RecordNetGameResult(state(), *owes.netResult);
    if (!owes.writeError.empty()) m_showMessage(StorageText(owes.writeProblem, owes.writeError));
    // owes and questions are captured by value because the continuation may run after this call
    // has returned.
    SaveClubResult(owes.ratedSlot, [this, owes, questions] {
        int answer = AnswerNone;
        // Questions are asked in turn and only the last answer is kept; with no questions the
        // answer stays AnswerNone, so the menu screen is not shown.
        for (QuestionState question : questions) answer = Ask(question);
        ShowLocalTopTen(owes);
        if (owes.worldSubmission) {
            if (m_openWorldSubmission)
                m_openWorldSubmission(*owes.worldSubmission);
            else
                OpenWorldSubmission(owes.worldSubmission->score);
        }
        // The match is told the windows are done, and the controls resynchronised, only after the
        // club series entry has finished.
        EnterClubSeries(owes.clubSeriesScore, [this, answer] {
            m_match->AfterResultWindows(answer == AnswerSecond);
            if (answer == AnswerSecond) ShowMenuScreen(true);
            SyncControls();
        });
    });
}

void TForm1::SetClubBusy(bool busy) {
    m_clubBusy = busy;
    // Disabling the menu bar and the canvas keeps the player from starting new commands while a
    // club reply is awaited.
    menuBar()->setEnabled(!busy);
    canvas()->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TForm1::SaveClubResult(int ratedSlot, std::function<void()> then) {
    // Only the club account's slot while its rated game is open; a member's game never touches the
    // account's record.
    if (!m_club || ratedSlot != kClubAccountSlot || !m_club->RatedGameOpen()) return then();
    SetClubBusy(true);
    // The club may answer after this window is gone; the QPointer lets both callbacks notice that
    // and then do nothing.
    QPointer<TForm1> self(this);
    m_club->SaveRatedResult(
        tournament().slot(kClubAccountSlot), [self] { return self && self->Ask(QuestionClubRepeat) == AnswerFirst; },
        [self, then](const ClubResult<>&) {
            // If the window was destroyed, the rest of the chain is dropped along with the busy
            // state.
            if (!self) return;
            self->SetClubBusy(false);
            then();
        });
}

void TForm1::EnterClubSeries(std::optional<int> seriesScore, std::function<void()> then) {
    // With no club or no series score the chain goes straight on to the next step.
    if (!m_club || !seriesScore) return then();
    SetClubBusy(true);
    QPointer<TForm1> self(this);
    // The score is copied so the reply callback can show it after this call has returned.
    const int score = *seriesScore;
    m_club->EnterClubSeries(
        score, [self] { return self && self->Ask(QuestionWriteRepeat) == AnswerFirst; },
        [self, score, then](const ClubResult<ClubSeriesEntry>& written) {
            if (!self) return;
            self->SetClubBusy(false);
            // A failed entry shows nothing here; then() still runs below, so the chain always
            // continues once the window exists.
            if (written) {
                const ClubSeriesEntry& entry = written.value();
                // Only places 1 to 10 play the top-ten sound: place 3 plays it, place 11 does not.
                if (entry.place >= 1 && entry.place <= 10) self->m_sound->PlaySoundNamed(kSoundTopTenIn, false);
                self->ShowAttention(self->T(kTxtYourScore) + QStringLiteral(": ") + QString::number(score),
                                    self->T(kTxtYourPlace) + QStringLiteral(": ") + QString::number(entry.place));
                if (entry.credited)
                    self->ShowAttention(self->T(kTxtYouGet) + QLatin1Char(' ') + QString::number(entry.bonus) +
                                        QStringLiteral(" Vyxs!!!"));
            }
            then();
        });
}

void TForm1::ShowLocalTopTen(const TournamentFinish& owes) {
    const QString score =
        T(kTxtScore) + QStringLiteral(": ") + QString::number(owes.topTenScore) + QStringLiteral("; ");
    // topTenAnswer 1 means the score entered the local top ten and 2 means it did not; any other
    // value shows nothing. With a score of 120 at place 4 the text reads "Score: 120; Place: 4" in
    // the interface language.
    if (owes.topTenAnswer == 1) {
        m_sound->PlaySoundNamed(kSoundTopTenIn, false);
        Ask(QuestionTopTenIn, score + T(kTxtPlace) + QStringLiteral(": ") + QString::number(owes.topTenPlace));
    } else if (owes.topTenAnswer == 2) {
        m_sound->PlaySoundNamed(kSoundTopTenOut, false);
        Ask(QuestionTopTenOut, score + T(kTxtOurRegrets));
    }
}

void TForm1::ApplyLeavePenalties() {
    if (!m_files.hasTournament() && !state().NetGame) return;  // no member can be playing before the club was read
    // The match computes and writes the penalty; a failed write is reported, and a network game
    // also gets its result recorded.
    const LeaveOwes owes = m_match->ApplyLeavePenalty(tournament());
    if (!owes.written) m_showMessage(StorageText(owes.written));
    if (owes.netResult) RecordNetGameResult(state(), *owes.netResult);
}

}  // namespace korvel
