// The main window's network game: the two start commands through the connection window, the remote
// opponent's news (its surrender, its draw offer and answers, its clock, its chat lines, the end of the
// connection), the draw offer, and the network tournament's history.

#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "game/LocalTournament.h"
#include "game/NetResult.h"
#include "game/ProgramFiles.h"
#include "game/match/RemoteOpponent.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormPw.h"
#include "lobby/TourTable.h"
#include "net/PeerLink.h"
#include "presentation/AssetNames.h"
#include "presentation/FilePaths.h"
#include "presentation/widgets/StorageText.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"
#include "storage/NetHistory.h"
#include "storage/TextCoder.h"

namespace korvel {

void TForm1::RecordNetGameResult(const GameState& s, int gameResult) {
    const auto file = PathIn(m_programFolder, kNetHistoryFileName);
    NetHistory fresh;
    NetHistory* history = nullptr;
    if (startupDone()) {
        history = &netHistory();
    } else {
        auto read = ReadNetHistory(file);
        if (!read) {
            m_showMessage(StorageText(read));
            return;
        }
        fresh = std::move(*read);
        history = &fresh;
    }
    if (const auto written = RecordNetGame(file, *history, s, gameResult); !written)
        m_showMessage(T(kTxtUnableToWriteResult) + QLatin1Char('\n') + StorageText(written));
}

void TForm1::ConnectNetCommands() {
    const MainMenus& m = *m_menus;
    connect(m.MGameNet1, &QAction::triggered, this, &TForm1::MGameNet1Click);
    connect(m.MGameNetT, &QAction::triggered, this, &TForm1::MGameNetTClick);
    connect(m_match, &Match::newsArrived, this, &TForm1::OnNews);
    connect(m_match, &Match::tableTimeUp, this, &TForm1::OnTableTimeUp);
}

void TForm1::MGameNet1Click() { OpenConnection(kSingleGameSlot); }
void TForm1::MGameNetTClick() { OpenConnection(kNewMemberSlot); }

void TForm1::OpenConnection(int slot) {
    if (state().InGame || m_connection) return;
    GameSetup start;
    start.NetGame = true;
    start.GameSlot = slot;
    Configuration& config = m_settings;
    const InstallationSettings& settings = m_files.installation();
    NetConnectionSetup net;
    net.serverAddress = &config.ServerAddress;
    net.serverPort = &config.ServerPort;
    net.playerName = &config.PlayerName;
    net.role = &m_connectionRole;
    net.publicAddressEndpoint =
        QUrl(QString::fromStdString(DecodeText(settings.PublicAddressCoded, settings.AddressKey, settings.Cipher)));
    // The hint of the public address names the club's site: the server that answers it.
    net.clubSite = net.publicAddressEndpoint.host();
    net.loadNetHistory = [this] {
        const auto file = PathIn(m_programFolder, kNetHistoryFileName);
        if (!std::filesystem::exists(file)) {
            ShowAttention(T(kTxtCantFind) + QString::fromStdString(std::string(kNetHistoryFileName)));
            return;
        }
        if (auto read = ReadNetHistory(file); read && startupDone()) netHistory() = std::move(*read);
    };
    m_connection = new TFormPw(start, tournament().loaded() ? &tournament() : nullptr, net, m_settings.Theme, this);
    m_connection->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_connection, &QDialog::finished, this, [this] {
        TFormPw* pw = m_connection;
        m_connection = nullptr;
        StartNetGame(pw->chosen(), pw->TakeLink());
    });
    m_connection->open();
}

void TForm1::StartNetGame(const GameSetup& setup, std::unique_ptr<PeerLink> link) {
    if (state().InGame) return;
    if (!setup.StartConfirmed || !link) {
        // No game after all: the next one is a plain game again.
        m_match->SetKind(false, 0);
        return;
    }
    m_match->UseRemoteOpponent(std::make_unique<RemoteOpponent>(std::move(link), m_match->state()), setup.NetRole,
                               setup.OpponentRating);
    StartGame(setup);
}

void TForm1::CloseGameSockets() {
    // A connection window keeps its own socket while it waits; only a finished game's connection closes.
    if (!state().InGame) m_match->UseComputerOpponent();
}

// ---------------------------------------------------------------------------------------------------
// The opponent's news

// The match has judged the news and declared what it decides; the window says it and, once the notice is
// closed, ends the game with the declared result.
void TForm1::OnNews(const OpponentNews& news) {
    switch (news.kind) {
        case OpponentNews::Kind::ChatLine:
            if (m_settings.SoundOn) m_sound->PlaySoundNamed(kSoundMessage, false);
            m_screen->AddChatLine(1, QString::fromStdString(news.text));
            return;
        case OpponentNews::Kind::TimeReport: return;  // the match has moved the clocks
        case OpponentNews::Kind::Surrendered:
            Ask(QuestionOpponentSurrendered);
            m_match->EndGame(ResultWon);
            return;
        case OpponentNews::Kind::TimeExpired:
            Ask(QuestionOpponentTimeUp);
            m_match->EndGame(ResultWon);
            return;
        case OpponentNews::Kind::DrawOffered: m_match->AnswerDraw(Ask(QuestionAgreeDraw) == AnswerFirst); return;
        case OpponentNews::Kind::DrawAnswered:
            if (news.accepted) {
                Ask(QuestionOpponentAgreedDraw);
                m_match->EndGame(ResultDraw);
                return;
            }
            Ask(QuestionOpponentRefusedDraw);
            m_match->SetDrawOffered(false);
            SyncControls();
            return;
        case OpponentNews::Kind::ConnectionGone:
            m_showMessage(state().NetRole == 1 ? T(kTxtClientInterruptedGame) : T(kTxtServerInterruptedGame));
            m_match->EndGame(ResultWon);
            return;
    }
}

void TForm1::OnTableTimeUp(int side) {
    if (side == 1) {
        Ask(QuestionOpponentTimeUp);
        m_match->EndGame(ResultWon);
        return;
    }
    m_screen->ShowClocks();
    Ask(QuestionTimeUp);
    m_match->EndGame(ResultLost);
}

void TForm1::FinishTableGame() {
    if (!m_match->remoteOpponent()) return;
    // The loss charged when the table started is replaced by the real result, counted from the rating the
    // participant had before the game.
    TourTable::StoreTourResult(club(), m_match->netFlags().OpponentRating, state().GameResult);
}

// ---------------------------------------------------------------------------------------------------
// The draw offer

void TForm1::OfferDraw() {
    if (!m_match->remoteOpponent() || state().DrawOffered) return;
    if (Ask(QuestionOfferDraw) != AnswerFirst) return;
    if (m_match->OfferDraw()) SyncControls();
}

}  // namespace korvel
