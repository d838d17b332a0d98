#pragma once
// The game's side of the club for one run of the program: the HTTP client, the service addresses, the login state
// `ClubState` with the account `User`, and the club's start-up steps: the endpoint directory, the launch notice and the
// login from the local user file.
//
// Nothing here waits: each step asks the client and goes on in its callback, so the title and menu
// screens never wait for the network. A step that fails leaves the state as the program started it.
//
// The rated games of the club account run here too, each as one chain of requests: the record read and
// the provisional loss when a rated game starts, the real result when it ends (tried again while the
// player says so), and the finished series entered in the club's list with its place bonus.

#include <QObject>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "club/ClubCalls.h"
#include "club/ClubClient.h"
#include "club/ClubRecords.h"
#include "club/TourRating.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"
#include "storage/PlayerSlot.h"

namespace korvel {

// Club login states. The numbers are the lamp's (red, yellow, green) and are compared in order: logged in
// or playing for the rating is `> kClubOut`.
enum ClubLoginState : int {
    kClubOut = 1,    // logged out
    kClubIn = 2,     // logged in
    kClubRated = 3,  // logged in and playing for the rating
};

// This game's number on the club server.
inline constexpr int kClubGameId = 24;

// The club's own list of series scores among the world lists.
inline constexpr int kClubSeriesList = kClubGameId + 300;

// The currency bonus of a place in the club's list: 25 for the first place, 10 for the places 2 to 10.
int ClubBonusOfPlace(std::int64_t place);

// What entering a finished series in the club's list did.
struct ClubSeriesEntry {
    bool written = false;      // the list took the entry (else the player gave up trying)
    std::int64_t place = -1;   // the place the entry reached
    int bonus = 0;             // the bonus of that place (0 outside the first ten)
    bool credited = false;     // the bonus is on the account (nothing to credit counts as done)
    bool balanceRead = false;  // the balance was read back into R04
};

class ClubSession : public QObject {
    Q_OBJECT

public:
    explicit ClubSession(const InstallationSettings& installation, QObject* parent = nullptr);
    ~ClubSession() override;

    // The transport, for pointing a script somewhere else and for tests that speak to the server
    // themselves; the program's own requests are the calls below.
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

    ClubLoginState ClubState() const { return m_clubState; }
    void SetClubState(ClubLoginState state);
    TVyxUser& User() { return m_user; }
    const TVyxUser& User() const { return m_user; }
    bool UserFileFound() const { return m_userFileFound; }
    void SetUserFileFound(bool found) { m_userFileFound = found; }

    // The online tournament participant: the lobby's account check and closing fill it, the end of a game
    // at a table reads and updates it.
    TourSeat& Tour() { return m_tour; }
    const TourSeat& Tour() const { return m_tour; }

    // A member's photo (`FetchPhoto`): the photo folder's address with the nick, percent-encoded, and
    // ".jpg". Empty when the installation's photo folder is no web address.
    QUrl photoUrl(const std::string& nick) const;
    // The top-up page of the currency, when it is a web address.
    QUrl topUpPage() const { return m_topUpPage; }

    // The transfer the Vyxs page last prepared: kept for the run, whichever window shows it.
    int TransferAmount = 0;
    std::string TransferNick;

    // Logs the account out: state 1, the balance and reserved numbers 0, the session cookie dropped.
    void Logout();

    // --- The club's requests (ClubCalls.cpp) ---
    // Each runs in the background and answers `done` once on the user-interface thread (not at all when
    // `context` is gone); a failure says what the player is told. What the answers change of the club's
    // state (the login, the account, its record and balance) changes here.

    // The account. `Login`: the account `User` (its password kept coded for the user file) and state 2;
    // a failure leaves the state and `User` as they were ("Login failed"). `CreateAccount`: `User` as typed
    // becomes an account registered today, then logs in ("This nick is already taken", "Could not create
    // the account").
    void Login(const std::string& nick, const std::string& pw, QObject* context, ClubAnswer<TVyxUser> done);
    void CreateAccount(QObject* context, ClubAnswer<> done);
    // The account's record with its place among the members (-1 when the place was not read) into `Game`.
    void ReadOwnRecord(QObject* context, ClubAnswer<TVyxGame> done);
    void ReadMemberCount(QObject* context, ClubAnswer<std::int64_t> done);
    void ReadClubTopTen(QObject* context, ClubAnswer<std::array<TVyxTop10, 10>> done);
    // A member's profile; the own one also into `User().Info`.
    void ReadProfile(const std::string& nick, QObject* context, ClubAnswer<TInfo14> done);
    // The own profile saved, then read back into `User().Info` ("No Connect!" when it was not saved).
    void SaveProfile(const TInfo14& info, QObject* context, ClubAnswer<TInfo14> done);
    // A member's photo as the club serves it (JPEG bytes); fails without a word when there is none.
    void FetchPhoto(const std::string& nick, QObject* context, ClubAnswer<std::string> done);
    // The own photo sent ("Failed to upload the photo").
    void UploadPhoto(const QString& fileName, const QByteArray& jpeg, QObject* context, ClubAnswer<> done);

    // The currency. The balance as last read (nothing while logged out or after a failed reading).
    std::optional<std::int64_t> Balance() const;
    // Reads the own balance into `User().R04` ("No Connect!").
    void ReadBalance(QObject* context, ClubAnswer<std::int64_t> done);
    // What stops a transfer before anything is sent: no funds known or too few, nothing to send, a nick
    // the club could not hold or one's own. Nothing when the transfer may be asked for.
    const TLangText* TransferRefusal(int amount, const std::string& to) const;
    // `amount` Vyxs to `to`: the balance read again, the member credited, the own account debited and the
    // balance read back, whatever happened on the way ("Transfer successful" is the caller's to say).
    void Transfer(const std::string& to, int amount, QObject* context, ClubAnswer<> done);

    // The world lists and the chat: a list's ten entries, its length, the own entries in it, a new entry
    // (its place), and a chat line under the next number ("Unable to send the message").
    void ReadWorldList(int list, QObject* context, ClubAnswer<std::array<TVyxRecord, 10>> done);
    void ReadWorldCount(int list, QObject* context, ClubAnswer<std::uint64_t> done);
    void ReadWorldOwn(int list, const std::string& nick, const std::string& city, QObject* context,
                      ClubAnswer<std::array<TVyxRecord, 10>> done);
    void WriteWorldEntry(int list, const TVyxRecord& entry, QObject* context, ClubAnswer<std::uint64_t> done);
    void PostChat(const TVyxRecord& message, QObject* context, ClubAnswer<> done);

    // The program's statistics and the like under `nick` (refused without a text when the club does not
    // take the nick).
    void ReadStats(QObject* context, ClubAnswer<TVyxStat> done);
    void SendLike(const std::string& nick, QObject* context, ClubAnswer<> done);

    // The online tournament. The participant of a file's identity, its registration, its rating stored
    // (nobody waits unless `done` is given), the tables, a table opened and removed, the participant's
    // place, the top ten and the number of participants.
    // The participant: refused when the club does not know the identity, no answer when it did not answer.
    void ReadTourParticipant(const TVyxTour& identity, QObject* context, ClubAnswer<TVyxTour> done);
    void CreateTourParticipant(const TVyxTour& participant, QObject* context, ClubAnswer<> done);
    void StoreTourRating(const TVyxTour& record, QObject* context = nullptr, ClubAnswer<> done = {});
    // The tables as far as they could be read (`error` says where the list broke off).
    void ReadTourTables(QObject* context, ClubAnswer<TourTablesRead> done);
    void OpenTourTable(const TVyxTable& table, QObject* context, ClubAnswer<> done);
    void RemoveTourTable(const std::string& nick, const std::string& key, QObject* context = nullptr,
                         ClubAnswer<> done = {});
    void ReadTourPlace(const std::string& nick, const std::string& key, QObject* context,
                       ClubAnswer<std::uint64_t> done);
    void ReadTourTopTen(QObject* context, ClubAnswer<std::array<TVyxTour, 10>> done);
    void ReadTourPlayerCount(QObject* context, ClubAnswer<std::uint64_t> done);

    // --- The club account's rated games ---
    // The logged-in account's record for this game, kept for the run.
    TVyxGame& Game() { return m_game; }
    const TVyxGame& Game() const { return m_game; }
    bool RatedSaved() const { return m_ratedSaved; }
    bool RatedGameOpen() const { return m_ratedGameOpen; }

    // Reads the account's record into `Game` ("No Connect!"). Only a complete record replaces it: a
    // failure leaves `Game` as it was.
    void ReadGameRecord(ClubAnswer<TVyxGame> done);

    // The start of a rated game (state 3): the record is read and a lost game recorded on the server
    // before the first move; `Game` keeps the values from before the game. A failure ("Could not connect
    // to the server"): the server could not record it, and the account counts as logged out.
    void StartRatedGame(ClubAnswer<> done);

    // The end of a rated game: the record from the club slot's counters replaces the provisional loss.
    // Acts only while a rated game is open in state 3 (else it fails at once). After a failure `repeat` is
    // asked (true: try again); giving up leaves the server with the recorded loss and `Game` with its
    // values from before the game. Whatever happens the rated game is over and state 3 becomes 2.
    void SaveRatedResult(const TPlayerSlot& slot, std::function<bool()> repeat, ClubAnswer<> done);

    // A rated game left for the menu: the server keeps the recorded loss; state 3 becomes 2.
    void EndRatedGame();

    // A finished series of the club account into the club's list, as often as `repeat` says after a
    // failure; then the place bonus credited and the balance read back into R04.
    void EnterClubSeries(int score, std::function<bool()> repeat, ClubAnswer<ClubSeriesEntry> done);

    // The twelve game counters after a game; nobody waits for the answer.
    void SendGameCounters(const std::array<int, 12>& counters);

signals:
    void clubStateChanged(korvel::ClubLoginState state);

private:
    InstallationSettings m_installation;
    RequestCatalogue m_catalogue;
    std::unique_ptr<ClubClient> m_client;
    ServiceAddresses m_addresses;
    QUrl m_photoFolder;
    QUrl m_topUpPage;
    ClubLoginState m_clubState = kClubOut;
    TVyxUser m_user;
    bool m_userFileFound = false;
    bool m_balanceRead = true;
    TVyxGame m_game;
    bool m_ratedSaved = false;
    bool m_ratedGameOpen = false;
    TourSeat m_tour;

    // The request's answer into `done`, through the client, with this session's addresses. Without a
    // context the answer comes while the session lives.
    void Post(ClubRequest request, const std::vector<std::string>& values, QObject* context, ClubCallback done);
    // Runs `step` from the event loop.
    void Later(std::function<void()> step);
    void SaveRatedAttempt(TVyxGame result, std::function<bool()> repeat, ClubAnswer<> done);
    void EnterSeriesAttempt(int score, std::function<bool()> repeat, ClubAnswer<ClubSeriesEntry> done);
};

}  // namespace korvel
