// korvel-peer: a network opponent without a window, for players who want to try their network set-up
// and for tests. It hosts a game or joins one, speaks exactly the game's protocol, and lets the computer
// play its side through the same turn flow as the game.
//
//   korvel-peer (--host PORT | --join ADDRESS:PORT) [--name NAME] [--level 7|9|10|11]
//               [--slot 6|7|9 [--rating R | --folder DIR [--club URL]]] [--draw accept|refuse]
//               [--offer-draw MOVE]
//
// At an online tournament table (--slot 9) with --folder it plays as the participant of that program folder,
// as the game does: it reads the participant file "Korvel.wot" with the keys of "Korvel.ini" there, checks
// the participant with the club server (the statistics script of "Korvel.ini", or --club URL), and plays
// for the rating: hosting opens a table at the club (on this machine's first address, or 127.0.0.1) and
// removes it when somebody sits down; joining finds the table's rating in the club's table list. When the
// game starts the loss is charged, at the end the rating of the real result replaces it ("rating R" is
// printed each time). Without --folder a table game is played with --rating (1000 when not given) and
// nothing goes to the club.
//
// With --offer-draw it offers a draw at the start of each of its turns from that move number on and waits for
// the answer before it moves, as a player would in a position that goes nowhere (two computers may otherwise
// shuffle their kings for thousands of moves).
//
// It prints "listening PORT" when hosting (port 0 picks a free one), every message sent ("> ...") and
// received ("< ..."), and at the end "result won", "lost", "drawn" or "interrupted". Exit status: 0 when
// the game ended normally, 1 when it was interrupted or no game came about, 2 on bad arguments.

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include <QFile>
#include <filesystem>

#include "club/AnswerReaders.h"
#include "club/ClubSession.h"
#include "club/ParticipantFile.h"
#include "club/RequestValues.h"
#include "club/TourRating.h"
#include "engine/Search.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "net/NetGameRules.h"
#include "net/OwnAddresses.h"
#include "net/PeerLink.h"
#include "storage/Cp1251.h"

namespace {

using namespace korvel;

[[noreturn]] void BadArguments(const std::string& message) {
    std::fprintf(stderr, "korvel-peer: %s\n", message.c_str());
    std::exit(2);
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

struct Options {
    bool host = false;
    QString address;
    quint16 port = 0;
    std::string name = "Peer";
    int level = 7;
    int slot = kSingleGameSlot;
    std::optional<double> rating;
    bool acceptDraw = false;
    int offerDrawFrom = 0;  // 0: never offers
    QString folder;         // the participant's program folder (a table game for the rating)
    QString club;           // the club's statistics script, instead of the one of Korvel.ini
};

int Number(const std::string& text, int low, int high, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high)
        BadArguments(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                     std::to_string(high));
    return static_cast<int>(v);
}

Options ParseArguments(const QStringList& arguments) {
    Options o;
    bool roleGiven = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const std::string arg = arguments[i].toStdString();
        if (i + 1 >= arguments.size()) BadArguments("missing value after " + arg);
        const std::string value = arguments[++i].toStdString();
        if (arg == "--host") {
            o.host = true;
            o.port = static_cast<quint16>(Number(value, 0, 65535, "the port"));
            roleGiven = true;
        } else if (arg == "--join") {
            const auto colon = value.rfind(':');
            if (colon == std::string::npos || QHostAddress(QString::fromStdString(value.substr(0, colon))).isNull())
                BadArguments("--join takes ADDRESS:PORT with an IPv4 address");
            o.address = QString::fromStdString(value.substr(0, colon));
            o.port = static_cast<quint16>(Number(value.substr(colon + 1), 1, 65535, "the port"));
            roleGiven = true;
        } else if (arg == "--name") {
            if (value.empty()) BadArguments("the name is empty");
            o.name = value;
        } else if (arg == "--level") {
            o.level = Number(value, 7, 11, "the level");
            if (o.level == 8) BadArguments("the level must be 7, 9, 10 or 11");
        } else if (arg == "--slot") {
            o.slot = Number(value, 6, 9, "the slot");
            if (o.slot == 8) BadArguments("the slot must be 6, 7 or 9");
        } else if (arg == "--rating") {
            const auto rating = ReadRating(value);
            if (!rating) BadArguments("the rating must be a number");
            o.rating = rating;
        } else if (arg == "--draw") {
            if (value != "accept" && value != "refuse") BadArguments("--draw takes accept or refuse");
            o.acceptDraw = value == "accept";
        } else if (arg == "--folder") {
            if (value.empty()) BadArguments("the folder is empty");
            o.folder = QString::fromStdString(value);
        } else if (arg == "--club") {
            const QUrl url(QString::fromStdString(value));
            if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
                BadArguments("--club takes an http address");
            o.club = url.toString();
        } else if (arg == "--offer-draw") {
            // Draws may be offered from move 50 on, as in the game.
            o.offerDrawFrom = Number(value, 50, 100000, "the move to offer a draw from");
        } else {
            BadArguments("unknown option " + arg);
        }
    }
    if (!roleGiven) BadArguments("give --host PORT or --join ADDRESS:PORT");
    if (o.rating && o.slot != kOnlineTournamentSlot) BadArguments("--rating belongs to --slot 9");
    if (!o.folder.isEmpty() && o.slot != kOnlineTournamentSlot) BadArguments("--folder belongs to --slot 9");
    if (!o.club.isEmpty() && o.folder.isEmpty()) BadArguments("--club belongs to --folder");
    if (!o.folder.isEmpty() && o.rating) BadArguments("the rating of a participant comes from the club");
    if (o.slot == kOnlineTournamentSlot && !o.rating) o.rating = 1000.0;
    return o;
}

class Peer : public QObject {
public:
    explicit Peer(const Options& options) : m_options(options) {
        m_clock.start();
        // At a table the clocks are watched as the game's clock timers do.
        m_tableClock.setInterval(1000);
        connect(&m_tableClock, &QTimer::timeout, this, &Peer::TableClockTick);
    }

    bool Open() {
        if (!m_options.folder.isEmpty()) return OpenTable();
        return OpenLink();
    }

private:
    bool OpenLink() {
        m_link = std::make_unique<PeerLink>(Setup(m_options));
        connect(m_link.get(), &PeerLink::traffic, this,
                [](bool sent, const QString& text) { Say((sent ? "> " : "< ") + text.toStdString()); });
        connect(m_link.get(), &PeerLink::started, this, &Peer::Start);
        connect(m_link.get(), &PeerLink::stepReceived, this, &Peer::OpponentStep);
        connect(m_link.get(), &PeerLink::timeReportReceived, this, [this](bool readable, double seconds) {
            m_game.ClockTick(1, Now());
            if (readable) m_game.s.OpponentTime = seconds;
            m_game.s.OpponentClockRunning = false;
        });
        connect(m_link.get(), &PeerLink::controlReceived, this, &Peer::ControlMessage);
        connect(m_link.get(), &PeerLink::disconnected, this, [this] {
            if (m_game.s.GameResult == ResultRunning) End("interrupted", 1);
        });
        connect(m_link.get(), &PeerLink::socketError, this, [this] {
            Say("there are no accessible games");
            End("interrupted", 1);
        });
        if (m_options.host) {
            if (!m_link->Host(m_options.port)) {
                std::fprintf(stderr, "korvel-peer: cannot listen on port %u\n", m_options.port);
                return false;
            }
            if (m_club) return OpenOwnTable();
            Say("listening " + std::to_string(m_link->listeningPort()));
        } else {
            m_link->Join(m_options.address, m_options.port);
        }
        return true;
    }

    // --- The participant at a table of the online tournament ---

    bool OpenTable() {
        const std::filesystem::path folder(m_options.folder.toStdString());
        const InstallationSettings settings = ReadInstallationSettings(folder / kSettingsFileName).settings;
        QFile file(QString::fromStdString((folder / kParticipantFileName).string()));
        if (!file.open(QIODevice::ReadOnly)) {
            Say("no participant file in " + m_options.folder.toStdString());
            return false;
        }
        const auto participant =
            ParseParticipantFile(file.readAll().toStdString(), kClubGameId, settings.ParticipantKey, settings.Cipher);
        if (!participant) {
            Say("the participant file is not valid: " + participant.error());
            return false;
        }
        m_club = std::make_unique<ClubSession>(settings, this);
        if (!m_options.club.isEmpty()) m_club->client().setScriptUrl(ClubScript::Stats, QUrl(m_options.club));
        TVyxTour base = *participant;
        base.GID = kClubGameId;
        m_club->ReadTourParticipant(base, this, [this, base](const ClubResult<TVyxTour>& read) {
            if (!read && read.failure().kind == ClubFailureKind::NoAnswer)
                return Refused("the server does not respond");
            if (!read) return Refused("the club does not know the participant " + base.Nick);
            m_tour.OwnTourRecord = read.value();
            m_tour.TourLoggedIn = true;
            m_options.name = read->Nick;
            m_options.rating = read->Rating;
            Say("participant " + read->Nick + " rating " + RatingText(read->Rating));
            if (m_options.host) {
                if (!OpenLink()) Refused("cannot listen");
            } else {
                FindTable();
            }
        });
        return true;
    }

    // The table goes to the club on this machine's first address; only then is it announced.
    bool OpenOwnTable() {
        const QStringList own = ListOwnAddresses();
        m_table.GID = kClubGameId;
        m_table.Nick = m_tour.OwnTourRecord.Nick;
        m_table.Key = m_tour.OwnTourRecord.Key;
        m_table.Rating = m_tour.OwnTourRecord.Rating;
        m_table.Ip = own.isEmpty() ? std::string("127.0.0.1") : own.first().toStdString();
        m_table.Port = m_link->listeningPort();
        m_club->OpenTourTable(m_table, this, [this](const ClubResult<>& opened) {
            if (!opened) return Refused("could not create the table");
            m_tableOpen = true;
            Say("table " + m_table.Ip + ":" + std::to_string(m_table.Port));
            Say("listening " + std::to_string(m_link->listeningPort()));
        });
        return true;
    }

    // The rating of the table at the address to join, from the club's table list.
    void FindTable() {
        m_club->ReadTourTables(this, [this](const ClubResult<TourTablesRead>& read) {
            if (!read) return Refused("lost connection with the server");
            for (const TVyxTable& table : read->tables) {
                if (table.Nick == "#" || table.Ip != m_options.address.toStdString() || table.Port != m_options.port)
                    continue;
                m_opponentRating = table.Rating;
                if (!OpenLink()) Refused("cannot join");
                return;
            }
            Refused("the table is no longer there");
        });
    }

    // When the game starts: the own table leaves the club's list and the loss is charged.
    void ChargeProvisionalLoss() {
        if (!m_club) return;
        if (m_tableOpen) {
            m_tableOpen = false;
            m_club->RemoveTourTable(m_table.Nick, m_table.Key, this);
        }
        const QDate today = QDate::currentDate();
        m_tour.PreGameRating = m_tour.OwnTourRecord.Rating;
        m_tour.OwnTourRecord = WithProvisionalTourLoss(m_tour.OwnTourRecord, m_opponentRating,
                                                       TourDateText(today.year(), today.month(), today.day()));
        StoreRating();
    }

    void StoreRating(std::function<void()> done = {}) {
        const double rating = m_tour.OwnTourRecord.Rating;
        m_club->StoreTourRating(m_tour.OwnTourRecord, this, [rating, done](const ClubResult<>& stored) {
            Say(stored ? "rating " + RatingText(rating) : std::string("the rating was not stored"));
            if (done) done();
        });
    }

    static std::string RatingText(double rating) { return QString::number(rating, 'f', 1).toStdString(); }

    void Refused(const std::string& why) {
        Say(why);
        End("interrupted", 1);
    }

    void TableClockTick() {
        const double now = Now();
        m_game.ClockTick(1, now);
        m_game.ClockTick(2, now);
        switch (m_game.TableTimeUp()) {
            case 2:
                m_game.s.GameResult = ResultLost;
                m_link->SendControl(Control::TimeUp);
                return Finished();
            case 1:
                // The opponent's copy has said nothing although its clock is past the limit.
                m_game.s.GameResult = ResultWon;
                return Finished();
            default: return;
        }
    }

    static SessionSetup Setup(const Options& o) {
        SessionSetup setup;
        setup.role = o.host ? NetRoleCode::Server : NetRoleCode::Client;
        setup.onlineTournament = o.slot == kOnlineTournamentSlot;
        setup.ownName = o.name;
        setup.ownRating = o.rating;
        return setup;
    }

    double Now() const { return static_cast<double>(m_clock.elapsed()) / 1000.0; }

    void Start(const QString& opponent, bool hasRating, double rating) {
        GameState& s = m_game.s;
        s.NetGame = true;
        s.NetRole = m_options.host ? 1 : 2;
        s.OwnName = PeerName(Utf8ToCp1251(m_options.name));
        s.OpponentName = opponent.toStdString();
        m_settings.LevelSetting = m_options.level;
        m_game.UseSettings(m_settings);
        s.SearchPlies = m_options.level;
        if (m_options.host && hasRating) m_opponentRating = rating;
        const QDateTime now = QDateTime::currentDateTime();
        m_game.StartGame(m_options.slot, "", "",
                         {now.toString(QStringLiteral("dd.MM.yyyy")).toStdString(),
                          now.toString(QStringLiteral("hh:mm")).toStdString()},
                         Now());
        m_started = true;
        if (s.GameSlot == kOnlineTournamentSlot) {
            ChargeProvisionalLoss();
            m_tableClock.start();
        }
        if (s.SideToMove == 2) QTimer::singleShot(0, this, &Peer::OwnMove);
    }

    // The computer plays the local side: each jump of a capture is found, applied and sent on its own.
    void OwnMove() {
        GameState& s = m_game.s;
        if (m_drawOffered) return;  // the answer comes first
        if (m_options.offerDrawFrom > 0 && m_game.InputAllowed() && s.history.moveNumber >= m_options.offerDrawFrom &&
            s.history.moveNumber != m_drawRefusedAt) {
            m_drawOffered = true;
            m_link->SendControl(Control::DrawOffer);
            return;
        }
        while (m_game.InputAllowed()) {
            // The search plays side 1: it gets the local side's position turned round.
            const SearchView view = LocalPlayerAsSearchSide(s.board, s.movable);
            SearchRequest request;
            request.searchPlies = m_options.level;
            const Step step = FromSearchView(m_searcher.ChooseComputerMove(view.board, view.movable, request).step);
            if (!m_game.PickUp(step.fromRow, step.fromCol)) return Broken("the search chose a piece that cannot move");
            const DropOutcome dropped = m_game.Drop(step.toRow, step.toCol);
            if (dropped.kind == DropKind::Illegal || dropped.kind == DropKind::Ignored)
                return Broken("the search chose an illegal step");
            m_link->SendStep(step);
            if (!dropped.moveFinished()) continue;
            const bool over = m_game.FinishOwnMove(step, Now());
            if (MoveReportsTime(s.GameSlot == kOnlineTournamentSlot, s.FirstSide, s.history.moveNumber))
                m_link->SendTimeReport(s.OwnTime);
            if (over) return Finished();
            return;
        }
    }

    void OpponentStep(const Step& step) {
        GameState& s = m_game.s;
        if (s.GameResult != ResultRunning) return;
        s.RemoteStep = step;
        s.RemoteStepReady = true;
        if (!m_game.BeginOpponentStep()) return Broken("a step out of turn");
        OpponentStepOutcome out = m_game.ApplyOpponentStep(step);
        if (!out.applied) return Broken("an illegal step");
        m_game.HandOverOpponentStep(out, Now());
        if (out.finishGame) return Finished();
        if (out.moveFinished) QTimer::singleShot(0, this, &Peer::OwnMove);
    }

    void ControlMessage(Control control) {
        GameState& s = m_game.s;
        if (!ControlMayAct(control, {s.InGame, s.GameResult, m_drawOffered, s.GameSlot == kOnlineTournamentSlot}))
            return;
        switch (control) {
            case Control::Surrender:
            case Control::TimeUp: s.GameResult = ResultWon; return Finished();
            case Control::DrawOffer:
                if (m_options.acceptDraw) {
                    m_link->SendControl(Control::DrawAccepted);
                    s.GameResult = ResultDraw;
                    return Finished();
                }
                m_link->SendControl(Control::DrawRefused);
                return;
            case Control::DrawAccepted: s.GameResult = ResultDraw; return Finished();
            case Control::DrawRefused:
                m_drawOffered = false;
                m_drawRefusedAt = s.history.moveNumber;
                QTimer::singleShot(0, this, &Peer::OwnMove);
                return;
        }
    }

    void Broken(const std::string& why) {
        Say("broken protocol: " + why);
        End("interrupted", 1);
    }

    void Finished() {
        const int result = m_game.s.GameResult;
        End(result == ResultWon ? "won" : result == ResultLost ? "lost" : "drawn", 0);
    }

    void End(const char* result, int status) {
        if (m_ended) return;
        m_ended = true;
        m_tableClock.stop();
        // A game at a table that the other side broke off is won, as in the game.
        const bool brokenOff = m_game.s.GameResult == ResultRunning;
        if (brokenOff) m_game.s.GameResult = ResultAbandoned;
        Say(std::string("result ") + result);
        if (m_link) m_link->Close();
        const auto exitSoon = [status] {
            // A moment for the last bytes to leave before the process ends.
            QTimer::singleShot(300, qApp, [status] { QCoreApplication::exit(status); });
        };
        if (m_club && m_started) {
            const int gameResult = brokenOff ? int(ResultWon) : m_game.s.GameResult;
            m_tour.OwnTourRecord =
                WithTourResult(m_tour.OwnTourRecord, m_tour.PreGameRating, m_opponentRating, gameResult);
            StoreRating(exitSoon);
            return;
        }
        if (m_club && m_tableOpen) {
            m_tableOpen = false;
            m_club->RemoveTourTable(m_table.Nick, m_table.Key, this, [exitSoon](const ClubResult<>&) { exitSoon(); });
            return;
        }
        exitSoon();
    }

    Options m_options;
    std::unique_ptr<PeerLink> m_link;
    std::unique_ptr<ClubSession> m_club;
    TourSeat m_tour;
    TVyxTable m_table;
    bool m_tableOpen = false;
    bool m_started = false;
    double m_opponentRating = 0.0;
    QTimer m_tableClock;
    Settings m_settings = DefaultSettings();  // the level the game searches at
    Game m_game;
    Searcher m_searcher;
    QElapsedTimer m_clock;
    bool m_ended = false;
    bool m_drawOffered = false;
    int m_drawRefusedAt = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = ParseArguments(QCoreApplication::arguments());
    Peer peer(options);
    if (!peer.Open()) return 1;
    return QCoreApplication::exec();
}
