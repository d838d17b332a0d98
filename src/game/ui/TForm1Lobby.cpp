// The main window's side of the online tournament: the lobby from the menu screen's tournament icon,
// and the game at a table once the lobby has closed on a handshake.

#include <QUrl>

#include "club/ClubSession.h"
#include "game/ProgramFiles.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TForm1.h"
#include "lobby/TFTour.h"
#include "net/PeerLink.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"
#include "storage/TextCoder.h"

namespace korvel {

void TForm1::OpenTournamentLobby() {
    if (state().InGame || m_connection || m_lobby) return;
    Configuration& config = m_settings;
    const InstallationSettings& settings = m_files.installation();
    const auto decoded = [&settings](const std::string& coded) {
        return QUrl(QString::fromStdString(DecodeText(coded, settings.AddressKey, settings.Cipher)));
    };
    TourLobbySetup setup;
    setup.programFolder = m_programFolder.toStdString();
    setup.serverPort = &config.ServerPort;
    setup.playerName = &config.PlayerName;
    setup.publicAddressEndpoint = decoded(settings.PublicAddressCoded);
    // The hint of the public address names the club's site: the server that answers it.
    setup.clubSite = setup.publicAddressEndpoint.host();
    setup.routerHelp = decoded(settings.RouterHelpCoded);
    m_lobby = new TFTour(club(), setup, static_cast<Language>(m_settings.Language), m_settings.Theme, this);
    m_lobby->setAttribute(Qt::WA_DeleteOnClose);
    m_lobby->setAttention([this](const QString& line) { ShowAttention(line); });
    connect(m_lobby, &QDialog::finished, this, [this] {
        TFTour* lobby = m_lobby;
        m_lobby = nullptr;
        GameSetup table = lobby->chosenGame();
        table.GameSlot = kOnlineTournamentSlot;
        table.OpponentRating = lobby->opponentRating();
        StartNetGame(table, lobby->TakeLink());
    });
    m_lobby->Open();
}

}  // namespace korvel
