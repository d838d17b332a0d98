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

namespace {

// Passes everything on at once but the world top-ten submission window, which waits until the result
// window and the local top ten have been shown.
class HoldWorldSubmission : public FinishGameServices {
public:
    explicit HoldWorldSubmission(FinishGameServices& services) : m_services(services) {}
    void SendGameCounters(const GameCounters& counters) override { m_services.SendGameCounters(counters); }
    void SaveRatedResult(int slot) override { m_services.SaveRatedResult(slot); }
    void RecordNetResult(const GameState& s, int gameResult) override { m_services.RecordNetResult(s, gameResult); }
    void OpenWorldTopTenSubmission(int seriesScore, int seriesPlace) override {
        held = true;
        score = seriesScore;
        place = seriesPlace;
    }
    bool held = false;
    int score = 0;
    int place = 0;

private:
    FinishGameServices& m_services;
};

}  // namespace

void TForm1::ConnectTournamentCommands() {
    m_noServices = MakeDefaultServices();
    m_services = m_noServices.get();
    connect(MGamePCT, &QAction::triggered, this, &TForm1::MGamePCTClick);
    connect(MScore, &QAction::triggered, this, &TForm1::ScoreClick);
    connect(MChamp, &QAction::triggered, this, &TForm1::MChampClick);
    connect(MNetHist, &QAction::triggered, this, &TForm1::MNetClick);
    connect(CButton[0], &QPushButton::clicked, this, &TForm1::ScoreClick);
}

LocalTournament& TForm1::tournament() { return m_files.tournament(); }

void TForm1::setFinishGameServices(FinishGameServices* services) {
    m_services = services ? services : m_noServices.get();
}

bool TForm1::EnsureClubLoaded() {
    if (tournament().loaded()) return true;
    if (const auto read = tournament().Load(); !read) {
        m_showMessage(StorageText(read));
        return false;
    }
    return true;
}

void TForm1::MGamePCTClick() {
    if (state().InGame || !EnsureClubLoaded()) return;
    GameState& s = m_match->setup();
    s.NetGame = false;
    s.NetRole = 0;
    s.StartConfirmed = false;
    {
        TFormTable table(s, tournament(), m_settings.PlayerName, m_settings.Theme, this);
        // Slot 5 is the club account while logged in (the club exists once the start-up reached it).
        if (m_club)
            table.setClub(
                m_club, [this] { OpenAccountWindow(true); }, [this](const QString& line) { ShowAttention(line); });
        table.exec();
    }
    if (!s.StartConfirmed) return;
    m_match->PrepareTournamentStart(tournament());
    StartGame(s.GameSlot);
}

void TForm1::ScoreClick() {
    const GameState& s = m_match->state();
    if (!s.InGame || !s.commands.Score || s.GameSlot < 1 || s.GameSlot > kClubAccountSlot) return;
    std::unique_ptr<TFormInfo> info(TFormInfo::ForPlayer(tournament().slot(s.GameSlot), m_settings.Theme, this));
    info->exec();
}

void TForm1::MChampClick() {
    if (!EnsureClubLoaded()) return;
    std::unique_ptr<TFormInfo> info(TFormInfo::ForChampions(tournament().club().LocalTopTen, m_settings.Theme, this));
    info->exec();
}

void TForm1::MNetClick() {
    const auto history = ReadNetHistory(PathIn(m_programFolder, kNetHistoryFileName));
    if (!history) {
        m_showMessage(StorageText(history));
        return;
    }
    std::unique_ptr<TFormInfo> info(TFormInfo::ForNetworkHistory(*history, m_settings.Theme, this));
    info->exec();
}

void TForm1::FinishTournamentGame() {
    if (state().NetGame && state().GameSlot == kOnlineTournamentSlot) FinishTableGame();
    HoldWorldSubmission services(*m_services);
    const TournamentFinish out = m_match->FinishTournamentGame(tournament(), services);
    m_worldSubmission = services.held;
    m_worldSubmissionScore = services.score;
    m_worldSubmissionPlace = services.place;
    m_topTenAnswer = out.topTenAnswer;
    m_topTenPlace = out.topTenPlace;
    m_topTenScore = out.topTenScore;
    const GameState& s = m_match->state();
    m_clubSeriesDue = m_club && !s.NetGame && s.GameSlot == kClubAccountSlot && out.seriesComplete;
    m_clubSeriesScore = out.topTenScore;
    if (!out.writeError.empty()) m_showMessage(StorageText(out.writeProblem, out.writeError));
}

void TForm1::SendClubCounters(const std::array<int, 12>& counters) {
    if (m_club) m_club->SendGameCounters(counters);
}

void TForm1::MarkRatedResult(int slot) {
    // Only the club account's slot while its rated game is open; a member's game never touches the
    // account's record.
    m_ratedResultDue = m_club && slot == kClubAccountSlot && m_club->RatedGameOpen();
}

void TForm1::SetClubBusy(bool busy) {
    m_clubBusy = busy;
    menuBar()->setEnabled(!busy);
    canvas()->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TForm1::SaveClubResult(std::function<void()> then) {
    if (!m_ratedResultDue) return then();
    m_ratedResultDue = false;
    SetClubBusy(true);
    QPointer<TForm1> self(this);
    m_club->SaveRatedResult(
        tournament().slot(kClubAccountSlot), [self] { return self && self->Ask(QuestionClubRepeat) == AnswerFirst; },
        [self, then](bool) {
            if (!self) return;
            self->SetClubBusy(false);
            then();
        });
}

void TForm1::EnterClubSeries(std::function<void()> then) {
    if (!m_clubSeriesDue) return then();
    m_clubSeriesDue = false;
    SetClubBusy(true);
    QPointer<TForm1> self(this);
    const int score = m_clubSeriesScore;
    m_club->EnterClubSeries(
        score, [self] { return self && self->Ask(QuestionWriteRepeat) == AnswerFirst; },
        [self, score, then](const ClubSeriesEntry& entry) {
            if (!self) return;
            self->SetClubBusy(false);
            if (entry.written) {
                if (entry.place >= 1 && entry.place <= 10) self->m_sound->PlaySoundNamed(kSoundTopTenIn, false);
                self->ShowAttention(Tx(kTxtYourScore) + QStringLiteral(": ") + QString::number(score),
                                    Tx(kTxtYourPlace) + QStringLiteral(": ") + QString::number(entry.place));
                if (entry.credited)
                    self->ShowAttention(Tx(kTxtYouGet) + QLatin1Char(' ') + QString::number(entry.bonus) +
                                        QStringLiteral(" Vyxs!!!"));
            }
            then();
        });
}

void TForm1::ShowTournamentResults() {
    const int answer = m_topTenAnswer;
    m_topTenAnswer = 0;
    const QString score = Tx(kTxtScore) + QStringLiteral(": ") + QString::number(m_topTenScore) + QStringLiteral("; ");
    if (answer == 1) {
        m_sound->PlaySoundNamed(kSoundTopTenIn, false);
        Ask(QuestionTopTenIn, score + Tx(kTxtPlace) + QStringLiteral(": ") + QString::number(m_topTenPlace));
    } else if (answer == 2) {
        m_sound->PlaySoundNamed(kSoundTopTenOut, false);
        Ask(QuestionTopTenOut, score + Tx(kTxtOurRegrets));
    }
    if (m_worldSubmission) {
        m_worldSubmission = false;
        m_services->OpenWorldTopTenSubmission(m_worldSubmissionScore, m_worldSubmissionPlace);
    }
}

void TForm1::ApplyLeavePenalties() {
    if (!m_files.hasTournament() && !state().NetGame) return;  // no member can be playing before the club was read
    if (const auto done = m_match->ApplyLeavePenalty(tournament(), *m_services); !done)
        m_showMessage(StorageText(done));
}

}  // namespace korvel
