#pragma once
// A table of the online tournament from either side of it, without a window: the lobby and korvel-peer
// both play at a table through it. The participant is the club session's (`ClubSession::Tour`).
//
// The owner's side: the port is listened on first and only then is the table registered with the club,
// so a table nobody can reach is never listed; then it waits for a guest. The guest's side: the table is
// looked up in the club's list as it is now, and its owner's address is connected to. The handshake
// carries the guest's rating to the owner. Once it has succeeded the own table leaves the club's list and
// the game is charged to the participant as lost before its first move (the rating before it kept in
// `TourSeat::PreGameRating`), so a game that is abandoned keeps the loss; `Settle` replaces the loss by
// the real result, counted from that rating. Until the handshake `Cancel` (or destroying the table) closes
// the connection and takes the own table off the list.
//
// Everything runs in the background on the user-interface thread and reports by signals. A request that
// is under way when the table is destroyed still finishes what it owes the club: a table registered after
// it was given up is removed, a charged loss and a settled result are stored.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "club/ClubRecords.h"
#include "net/PeerSession.h"

namespace korvel {

class ClubSession;
class PeerLink;

enum class TourTableState {
    Closed,   // nothing listens or connects and nothing is registered (also after a failure or Cancel)
    Opening,  // the own table: listening, the club has not yet answered its registration
    Waiting,  // the own table is on the club's list: waiting for a guest
    Finding,  // sitting down: reading the club's list for the table
    Joining,  // sitting down: connecting to the table's owner, waiting for its answer
    Playing,  // the handshake has succeeded: the table is off the list and the game charged as lost
    Settled,  // the game's real result has replaced the charged loss
};

enum class TourTableFailure {
    CannotListen,   // the port cannot be listened on
    NotRegistered,  // the club did not take the table (or did not answer)
    ListLost,       // the club's list of tables could not be read
    TableGone,      // the table is not on the club's list (any more)
    NoGame,         // nobody at the table's address played: no connection, or it ended before the handshake
                    // (noticed within `kErrorPollMs`)
};

class TourTable : public QObject {
    Q_OBJECT

public:
    static constexpr int kTables = 10;
    // A guest's connection that failed is noticed on the next look, once a second.
    static constexpr int kErrorPollMs = 1000;

    explicit TourTable(ClubSession& club, QObject* parent = nullptr);
    // Before the handshake, as `Cancel`; after it, what the game owes the club goes on without the table.
    ~TourTable() override;

    TourTableState state() const { return m_state; }
    // A table is open here or a connection to one is being made, and no handshake has come yet.
    bool ConnectPending() const;

    // The own table: listens on `port` (0 picks a free one), then registers the table at `ip` with the
    // participant's nick, key and rating. False when the port cannot be listened on (nothing is sent and
    // the state stays `Closed`); the club's answer arrives as `opened` or `failed(NotRegistered)`.
    bool Open(quint16 port, const std::string& ip);
    // Sitting down at table `table` (1..10) of the club's list as it is now, or at the table listed at
    // `address`:`port`. Ends in `started` or `failed`.
    void SitAt(int table);
    void SitAt(const QString& address, quint16 port);
    // Before the handshake: closes the connection and takes the own table off the club's list. `removed`
    // runs once the club has answered the removal (at once when no table was registered).
    void Cancel(std::function<void()> removed = {});

    // The end of the game at the table (`GameResult` 1 lost, 2 won, 3 or 4 drawn): the rating of the
    // real result replaces the charged loss, sent after the charge itself has been answered.
    void Settle(int gameResult);

    // The game's connection, once the handshake has succeeded (only once).
    std::unique_ptr<PeerLink> TakeLink();
    const QString& opponentName() const { return m_opponentName; }
    // The table owner's rating from the club's list (guest), or the guest's from the handshake (owner).
    double opponentRating() const { return m_opponentRating; }
    NetRoleCode role() const { return m_role; }
    const std::string& ownName() const { return m_ownName; }
    quint16 listeningPort() const;
    const TVyxTable& ownTable() const { return m_ownTable; }

    // The tournament's rating after a game at a table: the record of `club`'s participant with the rating
    // of `gameResult` against `opponentRating`, counted from the rating before the game, stored at the club.
    static void StoreTourResult(ClubSession& club, double opponentRating, int gameResult, QObject* context = nullptr,
                                std::function<void(bool stored, double rating)> done = {});

signals:
    void stateChanged(korvel::TourTableState state);
    void opened();   // the own table is on the club's list
    void joining();  // the table was found; its owner is being connected to
    void failed(korvel::TourTableFailure failure);
    // The handshake succeeded: the game starts (the loss is being charged).
    void started(const QString& opponentName);
    void lossCharged(bool stored, double rating);
    void settled(bool stored, double rating);
    // Each message of the connection as sent (`sent` true) or received, until the link is taken.
    void traffic(bool sent, const QString& text);

private:
    void SetState(TourTableState state);
    void MakeLink(NetRoleCode role);
    void StopLink();
    void Find(std::function<bool(const TVyxTable&)> match, int table);
    void HandshakeDone(const QString& opponent, bool hasRating, double rating);
    void ConnectionFailed();
    void ChargeLoss();
    void RemoveOwnTable(std::function<void()> removed = {});

    ClubSession& m_club;
    // The session may go first when both belong to a window that closes; nothing is sent then.
    QPointer<ClubSession> m_clubAlive;
    TourTableState m_state = TourTableState::Closed;
    std::unique_ptr<PeerLink> m_link;
    NetRoleCode m_role = NetRoleCode::None;
    std::string m_ownName;
    TVyxTable m_ownTable;
    bool m_registered = false;  // the own table is on the club's list
    unsigned m_attempt = 0;     // changes with every Open, SitAt and Cancel: a late answer is dropped
    QString m_opponentName;
    double m_opponentRating = 0.0;
    QTimer m_errorPoll;
    bool m_chargeAnswered = false;
    int m_settleAfterCharge = 0;  // the result waiting for the charge's answer (0: none)
};

}  // namespace korvel
