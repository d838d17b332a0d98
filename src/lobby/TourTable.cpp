#include "lobby/TourTable.h"

#include <QPointer>

#include <algorithm>
#include <utility>

#include "club/ClubSession.h"
#include "club/TourRating.h"
#include "lobby/TourAccount.h"
#include "net/PeerLink.h"

namespace korvel {

namespace {

// A copy sends at most this many characters of a name.
constexpr int kNameLength = 10;

}  // namespace

TourTable::TourTable(ClubSession& club, QObject* parent) : QObject(parent), m_club(club), m_clubAlive(&club) {
    m_errorPoll.setInterval(kErrorPollMs);
    connect(&m_errorPoll, &QTimer::timeout, this, [this] {
        if (m_link && m_link->SocketErrorSeen()) ConnectionFailed();
    });
}

TourTable::~TourTable() {
    if (m_state != TourTableState::Playing && m_state != TourTableState::Settled) Cancel();
    StopLink();
}

bool TourTable::ConnectPending() const {
    return m_state == TourTableState::Opening || m_state == TourTableState::Waiting ||
           m_state == TourTableState::Joining;
}

quint16 TourTable::listeningPort() const { return m_link ? m_link->listeningPort() : 0; }

void TourTable::SetState(TourTableState state) {
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

void TourTable::MakeLink(NetRoleCode role) {
    // The participant's session on either side of the table: his nick as a copy sends a name, his rating.
    const TVyxTour& own = m_club.Tour().OwnTourRecord;
    SessionSetup setup;
    setup.role = role;
    setup.onlineTournament = true;
    setup.ownName = QString::fromStdString(own.Nick).left(kNameLength).toStdString();
    setup.ownRating = own.Rating;
    m_role = role;
    m_ownName = setup.ownName;
    m_link = std::make_unique<PeerLink>(setup);
    connect(m_link.get(), &PeerLink::traffic, this, &TourTable::traffic);
    connect(m_link.get(), &PeerLink::started, this, &TourTable::HandshakeDone);
}

void TourTable::StopLink() {
    m_errorPoll.stop();
    // The link may be inside one of its own handlers (its error, its handshake): it goes once that returns.
    if (m_link) m_link.release()->DisposeLater();
}

bool TourTable::Open(quint16 port, const std::string& ip) {
    if (m_state != TourTableState::Closed) return false;
    MakeLink(NetRoleCode::Server);
    if (!m_link->Host(port)) {
        StopLink();
        return false;
    }
    const TVyxTour& own = m_club.Tour().OwnTourRecord;
    m_ownTable = TVyxTable{};
    m_ownTable.GID = kClubGameId;
    m_ownTable.Nick = own.Nick;
    m_ownTable.Key = own.Key;
    m_ownTable.Rating = own.Rating;
    m_ownTable.Port = m_link->listeningPort();
    m_ownTable.Ip = ip;
    m_registered = false;
    const unsigned attempt = ++m_attempt;
    SetState(TourTableState::Opening);
    // Answered while the session lives: a table registered after it was given up is removed again.
    QPointer<TourTable> self(this);
    ClubSession* club = &m_club;
    const TVyxTable table = m_ownTable;
    m_club.OpenTourTable(m_ownTable, nullptr, [self, club, table, attempt](const ClubResult<>& registered) {
        const bool current = self && self->m_attempt == attempt;
        const bool wanted = current && (self->m_state == TourTableState::Opening);
        if (!wanted) {
            if (registered) club->RemoveTourTable(table.Nick, table.Key);
            return;
        }
        if (!registered) {
            self->StopLink();
            self->SetState(TourTableState::Closed);
            emit self->failed(TourTableFailure::NotRegistered);
            return;
        }
        self->m_registered = true;
        self->SetState(TourTableState::Waiting);
        emit self->opened();
    });
    return true;
}

void TourTable::SitAt(int table) {
    if (table < 1 || table > kTables) return;
    Find({}, table);
}

void TourTable::SitAt(const QString& address, quint16 port) {
    const std::string ip = address.toStdString();
    Find([ip, port](const TVyxTable& t) { return t.Ip == ip && t.Port == port; }, 0);
}

void TourTable::Find(std::function<bool(const TVyxTable&)> match, int table) {
    if (m_state != TourTableState::Closed) return;
    const unsigned attempt = ++m_attempt;
    SetState(TourTableState::Finding);
    m_club.ReadTourTables(this, [this, match, table, attempt](const ClubResult<TourTablesRead>& read) {
        if (m_attempt != attempt || m_state != TourTableState::Finding) return;
        if (!read || !read->ok()) {
            SetState(TourTableState::Closed);
            emit failed(TourTableFailure::ListLost);
            return;
        }
        const TVyxTable* entry = nullptr;
        if (table > 0) {
            entry = &read->tables[static_cast<std::size_t>(table - 1)];
        } else {
            for (const TVyxTable& t : read->tables)
                if (t.Nick != "#" && match(t)) entry = &t;
        }
        // Nobody sits down at his own table (a second copy with the same account).
        if (!entry || entry->Nick == "#" || entry->Nick == m_club.Tour().OwnTourRecord.Nick) {
            SetState(TourTableState::Closed);
            emit failed(TourTableFailure::TableGone);
            return;
        }
        m_opponentRating = entry->Rating;
        MakeLink(NetRoleCode::Client);
        SetState(TourTableState::Joining);
        m_errorPoll.start();
        emit joining();
        m_link->Join(QString::fromStdString(entry->Ip), static_cast<quint16>(std::clamp(entry->Port, 0, 65535)));
    });
}

void TourTable::Cancel(std::function<void()> removed) {
    if (m_state == TourTableState::Playing || m_state == TourTableState::Settled) {
        if (removed) removed();
        return;
    }
    ++m_attempt;
    StopLink();
    SetState(TourTableState::Closed);
    if (m_registered) {
        RemoveOwnTable(std::move(removed));
        return;
    }
    // An own table still being registered is removed when the club answers (see `Open`).
    if (removed) removed();
}

void TourTable::RemoveOwnTable(std::function<void()> removed) {
    m_registered = false;
    if (!m_clubAlive) {
        if (removed) removed();
        return;
    }
    // Sent with the session as its context: the table goes even when this object goes meanwhile.
    m_club.RemoveTourTable(m_ownTable.Nick, m_ownTable.Key, nullptr, [removed](const ClubResult<>&) {
        if (removed) removed();
    });
}

void TourTable::ConnectionFailed() {
    if (m_state != TourTableState::Joining) return;
    ++m_attempt;
    StopLink();
    SetState(TourTableState::Closed);
    emit failed(TourTableFailure::NoGame);
}

void TourTable::HandshakeDone(const QString& opponent, bool hasRating, double rating) {
    if (m_state != TourTableState::Opening && m_state != TourTableState::Waiting && m_state != TourTableState::Joining)
        return;
    ++m_attempt;
    m_errorPoll.stop();
    if (m_role == NetRoleCode::Server && hasRating) m_opponentRating = rating;
    m_opponentName = opponent;
    if (m_registered) RemoveOwnTable();
    SetState(TourTableState::Playing);
    ChargeLoss();
    emit started(opponent);
}

void TourTable::ChargeLoss() {
    // Both the table's owner and the guest: the game counts as lost until it is finished.
    TourSeat& tour = m_club.Tour();
    tour.PreGameRating = tour.OwnTourRecord.Rating;
    tour.OwnTourRecord = WithProvisionalTourLoss(tour.OwnTourRecord, m_opponentRating, TourToday());
    const double rating = tour.OwnTourRecord.Rating;
    m_chargeAnswered = false;
    QPointer<TourTable> self(this);
    m_club.StoreTourRating(tour.OwnTourRecord, nullptr, [self, rating](const ClubResult<>& stored) {
        if (!self) return;
        self->m_chargeAnswered = true;
        emit self->lossCharged(stored.ok(), rating);
        // The result may only follow the loss it replaces.
        if (const int result = std::exchange(self->m_settleAfterCharge, 0); result != 0) self->Settle(result);
    });
}

void TourTable::Settle(int gameResult) {
    if (m_state != TourTableState::Playing) return;
    if (!m_chargeAnswered) {
        m_settleAfterCharge = gameResult;
        return;
    }
    SetState(TourTableState::Settled);
    QPointer<TourTable> self(this);
    StoreTourResult(m_club, m_opponentRating, gameResult, nullptr, [self](bool stored, double rating) {
        if (self) emit self->settled(stored, rating);
    });
}

void TourTable::StoreTourResult(ClubSession& club, double opponentRating, int gameResult, QObject* context,
                                std::function<void(bool stored, double rating)> done) {
    TourSeat& tour = club.Tour();
    tour.OwnTourRecord = WithTourResult(tour.OwnTourRecord, tour.PreGameRating, opponentRating, gameResult);
    const double rating = tour.OwnTourRecord.Rating;
    if (!done) {
        club.StoreTourRating(tour.OwnTourRecord, context);
        return;
    }
    club.StoreTourRating(tour.OwnTourRecord, context,
                         [done, rating](const ClubResult<>& stored) { done(stored.ok(), rating); });
}

std::unique_ptr<PeerLink> TourTable::TakeLink() {
    if (!m_link || (m_state != TourTableState::Playing && m_state != TourTableState::Settled)) return nullptr;
    m_link->disconnect(this);
    return std::move(m_link);
}

}  // namespace korvel
