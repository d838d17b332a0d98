#pragma once
// The game's side of the club for one run of the program: the HTTP client, the service addresses, the login state
// `ClubState` with the account `User`, and the club's start-up steps: the endpoint directory, the launch notice and the
// login from the local user file.
//
// Nothing here waits: each step asks the client and goes on in its callback, so the title and menu
// screens never wait for the network. A step that fails leaves the state as the program started it.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "club/ClubClient.h"
#include "club/ClubRecords.h"
#include "club/TourRating.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"

namespace korvel {

// Club login states: 1 logged out, 2 logged in, 3 playing for the rating.
enum ClubLoginState { kClubOut = 1, kClubIn = 2, kClubRated = 3 };

// This game's number on the club server.
inline constexpr int kClubGameId = 24;

class ClubSession : public QObject {
    Q_OBJECT

public:
    explicit ClubSession(const InstallationSettings& installation, QObject* parent = nullptr);
    ~ClubSession() override;

    ClubClient& client() { return *m_client; }
    const RequestCatalogue& catalogue() const { return m_catalogue; }
    const InstallationSettings& installation() const { return m_installation; }

    // The addresses of the services, decoded (UTF-8), from the configuration as read at start-up.
    void UseConfiguration(const Configuration& configuration);
    const ServiceAddresses& addresses() const { return m_addresses; }
    QString accountsScript() const { return QString::fromStdString(m_addresses.AccountsScript); }
    QString statsScript() const { return QString::fromStdString(m_addresses.StatsScript); }

    // The endpoint directory, when `configuration.EndpointDirectoryDue`: its pauses and the addresses it
    // gives are taken into `configuration` (an address only when it decodes to an http or https address).
    // A failed fetch keeps the stored addresses and opens both services. `done` runs in every case.
    void FetchEndpointDirectory(Configuration& configuration, std::function<void()> done);

    // The launch notice: counts this start, and as a unique start while `LaunchNoticeSent` is off. `done`
    // gets whether the unique start was counted now (the caller then writes the configuration).
    void SendLaunchNotice(bool noticeSent, std::function<void(bool uniqueCounted)> done);

    // Logs in from the user file beside `programFolder`. `done` gets an error text when the file was there
    // but could not be read (nobody logs in then, and the file stays as it is).
    void AutoLogin(const std::string& programFolder, std::function<void(const QString& fileProblem)> done);

    int ClubState() const { return m_clubState; }
    void SetClubState(int state);
    TVyxUser& User() { return m_user; }
    const TVyxUser& User() const { return m_user; }
    bool UserFileFound() const { return m_userFileFound; }
    void SetUserFileFound(bool found) { m_userFileFound = found; }

    // The online tournament participant: the lobby's account check and closing fill it, the end of a game
    // at a table reads and updates it.
    TourSeat& Tour() { return m_tour; }
    const TourSeat& Tour() const { return m_tour; }

    // The request's answer into `done`, through the client, with this session's addresses.
    void Post(ClubRequest request, const std::vector<std::string>& values, QObject* context, ClubCallback done);

signals:
    void clubStateChanged(int state);

private:
    InstallationSettings m_installation;
    RequestCatalogue m_catalogue;
    std::unique_ptr<ClubClient> m_client;
    ServiceAddresses m_addresses;
    int m_clubState = kClubOut;
    TVyxUser m_user;
    bool m_userFileFound = false;
    TourSeat m_tour;
};

}  // namespace korvel
