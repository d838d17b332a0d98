// The main window's network game: the two start commands through the connection window, the remote
// opponent's news (its surrender, its draw offer and answers, its clock, its chat lines, the end of the
// connection), the draw offer, the chat list and the chat line, and the network tournament's history.

#include <QLineEdit>
#include <QListWidget>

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
#include "presentation/ThemeColors.h"
#include "presentation/widgets/StorageText.h"
#include "presentation/widgets/UiText.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"
#include "storage/NetHistory.h"
#include "storage/TextCoder.h"

namespace korvel {

namespace {

// Chat colours by piece set: the side that moves first, the other side.
constexpr QRgb kChatColours[4][2] = {
    {qRgb(128, 128, 128), qRgb(255, 0, 0)},
    {qRgb(0, 0, 255), qRgb(255, 0, 0)},
    {qRgb(197, 146, 79), qRgb(180, 90, 173)},
    {qRgb(0, 0, 255), qRgb(255, 0, 0)},
};
constexpr int kWriterRole = Qt::UserRole + 1;
constexpr int kChatLineLength = 20;

}  // namespace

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
        m_showMessage(Tx(kTxtUnableToWriteResult) + QLatin1Char('\n') + StorageText(written));
}

void TForm1::CreateChat() {
    Memo2 = new QListWidget(canvas());
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo2->setSelectionMode(QAbstractItemView::NoSelection);
    Memo2->hide();
    Edit1 = new QLineEdit(canvas());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kChatLineLength);
    Edit1->hide();
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::Edit1KeyPress);
    connect(MGameNet1, &QAction::triggered, this, &TForm1::MGameNet1Click);
    connect(MGameNetT, &QAction::triggered, this, &TForm1::MGameNetTClick);
    connect(m_match, &Match::newsArrived, this, &TForm1::OnNews);
    connect(m_match, &Match::tableTimeUp, this, &TForm1::OnTableTimeUp);
}

void TForm1::MGameNet1Click() { OpenConnection(kSingleGameSlot); }
void TForm1::MGameNetTClick() { OpenConnection(kNewMemberSlot); }

void TForm1::OpenConnection(int slot) {
    if (state().InGame || m_connection) return;
    GameState& s = m_match->setup();
    s.NetGame = true;
    s.GameSlot = slot;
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
            ShowAttention(Tx(kTxtCantFind) + QString::fromStdString(std::string(kNetHistoryFileName)));
            return;
        }
        if (auto read = ReadNetHistory(file); read && startupDone()) netHistory() = std::move(*read);
    };
    m_connection = new TFormPw(s, tournament().loaded() ? &tournament() : nullptr, net, m_settings.Theme, this);
    m_connection->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_connection, &QDialog::finished, this, [this, slot] {
        TFormPw* pw = m_connection;
        m_connection = nullptr;
        StartNetGame(slot, pw->TakeLink(), 0.0);
    });
    m_connection->open();
}

void TForm1::StartNetGame(int slot, std::unique_ptr<PeerLink> link, double opponentRating) {
    GameState& st = m_match->setup();
    if (!st.StartConfirmed || !link || st.InGame) {
        st.NetGame = false;
        st.NetRole = 0;
        return;
    }
    m_match->UseRemoteOpponent(std::make_unique<RemoteOpponent>(std::move(link), m_match->state()), st.NetRole,
                               opponentRating);
    StartGame(slot);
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
            AddChatLine(1, QString::fromStdString(news.text));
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
            m_showMessage(state().NetRole == 1 ? Tx(kTxtClientInterruptedGame) : Tx(kTxtServerInterruptedGame));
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
    ShowClocks();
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

// ---------------------------------------------------------------------------------------------------
// The chat

void TForm1::Edit1KeyPress() {
    const QString text = Edit1->text();
    if (text.isEmpty()) return;
    m_match->SendChat(text.toStdString());
    AddChatLine(2, text);
    Edit1->clear();
}

QColor TForm1::ChatColour(int writer) const {
    // The writer's pieces: the local player is the side moving first when `FirstSide` is 2.
    const bool firstMover = (writer == 2) == (state().FirstSide == 2);
    return QColor(kChatColours[m_settings.PieceSet][firstMover ? 0 : 1]);
}

void TForm1::AddChatLine(int writer, const QString& text) {
    if (text.isEmpty()) return;
    auto* item = new QListWidgetItem(text, Memo2);
    item->setData(kWriterRole, writer);
    item->setForeground(ChatColour(writer));
    Memo2->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TForm1::RecolourChat() {
    for (int i = 0; i < Memo2->count(); ++i) {
        QListWidgetItem* item = Memo2->item(i);
        item->setForeground(ChatColour(item->data(kWriterRole).toInt()));
    }
}

void TForm1::ClearChat() {
    Memo2->clear();
    Edit1->clear();
}

void TForm1::LayoutChat(const QRect& historyList) {
    const bool net = state().NetGame && state().InGame;
    Memo2->setVisible(net);
    Edit1->setVisible(net);
    if (!net) return;
    QRect list = historyList;
    list.setHeight(std::max(40, list.height() - 90));
    ListHistory->setGeometry(list);
    Memo2->setFont(UiFont(7));
    Edit1->setFont(UiFont(9));
    Memo2->setGeometry(list.x(), list.bottom() + 2, list.width(), 69);
    Edit1->setGeometry(list.x(), list.bottom() + 73, list.width(), 20);
    const QString colour = QColor(ChatColour(2)).name();
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(colour));
}

}  // namespace korvel
