// korvel-peer: a network opponent without a window, for players who want to try their network set-up
// and for tests. It hosts a game or joins one and plays it on the game's own flow: a `Match` against the
// remote copy (`RemoteOpponent`), with the match's turn timer, clocks and judgement of what the other copy
// sends, while the computer (`ComputerOpponent`, on its worker thread, the position turned round) finds
// the steps of the local side and plays them as a player's drops.
//
//   korvel-peer (--host PORT | --join ADDRESS:PORT) [--name NAME] [--level 7|9|10|11]
//               [--slot 6|7|9 [--rating R | --folder DIR [--club URL]]] [--draw accept|refuse]
//               [--offer-draw MOVE]
//
// At an online tournament table (--slot 9) with --folder it plays as the participant of that program folder,
// as the game does: it reads the participant file "Korvel.wot" with the keys of "Korvel.ini" there, checks
// the participant with the club server (the statistics script of "Korvel.ini", or --club URL), and plays
// for the rating at the lobby's own table (`TourTable`): hosting opens a table at the club (on this
// machine's first address, or 127.0.0.1) and removes it when somebody sits down; joining finds the table's
// rating in the club's table list. When the game starts the loss is charged, at the end the rating of the
// real result replaces it ("rating R" is printed each time). Without --folder a table game is played with
// --rating (1000 when not given) and nothing goes to the club.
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
#include <QHostAddress>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QFile>
#include <filesystem>

#include "club/AnswerReaders.h"
#include "club/ClubSession.h"
#include "club/ParticipantFile.h"
#include "club/RequestValues.h"
#include "game/Hint.h"
#include "game/match/ComputerOpponent.h"
#include "game/match/Match.h"
#include "game/match/RemoteOpponent.h"
#include "lobby/TourTable.h"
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

// The remote copy's steps are taken as fast as they come: nobody watches them slide.
constexpr int kTurnIntervalMs = 10;

class Peer : public QObject, private OpponentEvents {
public:
    explicit Peer(const Options& options) : m_options(options) {
        m_settings.LevelSetting = m_options.level;
        m_match.UseSettings(m_settings);
        m_match.setTurnInterval(kTurnIntervalMs);
        m_player.setEvents(this);
        // Nothing is drawn: a step is shown as soon as it is applied.
        connect(&m_match, &Match::opponentStepApplied, this, [this] { m_match.StepShown(); });
        connect(&m_match, &Match::moveFinished, this, [this](int side) {
            if (side == 1) QTimer::singleShot(0, this, &Peer::PlayWhenDue);
        });
        connect(&m_match, &Match::gameFinished, this, &Peer::Finished);
        connect(&m_match, &Match::newsArrived, this, &Peer::News);
        connect(&m_match, &Match::tableTimeUp, this,
                [this](int side) { m_match.EndGame(side == 1 ? ResultWon : ResultLost); });
    }

    bool Open() {
        if (!m_options.folder.isEmpty()) return OpenTable();
        return OpenLink();
    }

private:
    bool OpenLink() {
        m_link = std::make_unique<PeerLink>(Setup(m_options));
        connect(m_link.get(), &PeerLink::traffic, this, &Peer::Traffic);
        connect(m_link.get(), &PeerLink::started, this, [this](const QString& opponent, bool hasRating, double rating) {
            // A table's owner without the club learns the guest's rating from the handshake.
            if (m_options.host && hasRating) m_opponentRating = rating;
            Start(opponent, std::move(m_link));
        });
        // Once the game has started the match judges the end of the connection.
        connect(m_link.get(), &PeerLink::disconnected, this, [this] {
            if (!m_started) End("interrupted", 1);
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
            Say("listening " + std::to_string(m_link->listeningPort()));
        } else {
            m_link->Join(m_options.address, m_options.port);
        }
        return true;
    }

    static void Traffic(bool sent, const QString& text) { Say((sent ? "> " : "< ") + text.toStdString()); }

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
            m_club->Tour().OwnTourRecord = read.value();
            m_club->Tour().TourLoggedIn = true;
            m_options.name = read->Nick;
            m_options.rating = read->Rating;
            Say("participant " + read->Nick + " rating " + RatingText(read->Rating));
            SitDown();
        });
        return true;
    }

    // The table: hosting opens one at the club on this machine's first address (announced once the club
    // has it); joining sits down at the table listed at the address given.
    void SitDown() {
        m_table = std::make_unique<TourTable>(*m_club);
        connect(m_table.get(), &TourTable::traffic, this, &Peer::Traffic);
        connect(m_table.get(), &TourTable::opened, this, [this] {
            const TVyxTable& table = m_table->ownTable();
            Say("table " + table.Ip + ":" + std::to_string(table.Port));
            Say("listening " + std::to_string(table.Port));
        });
        connect(m_table.get(), &TourTable::failed, this, [this](TourTableFailure failure) {
            switch (failure) {
                case TourTableFailure::CannotListen: return Refused("cannot listen");
                case TourTableFailure::NotRegistered: return Refused("could not create the table");
                case TourTableFailure::ListLost: return Refused("lost connection with the server");
                case TourTableFailure::TableGone: return Refused("the table is no longer there");
                case TourTableFailure::NoGame: return Refused("there are no accessible games");
            }
        });
        connect(m_table.get(), &TourTable::started, this, [this](const QString& opponent) {
            m_opponentRating = m_table->opponentRating();
            Start(opponent, m_table->TakeLink());
        });
        const auto printRating = [](bool stored, double rating) {
            Say(stored ? "rating " + RatingText(rating) : std::string("the rating was not stored"));
        };
        connect(m_table.get(), &TourTable::lossCharged, this, printRating);
        connect(m_table.get(), &TourTable::settled, this, printRating);
        if (!m_options.host) return m_table->SitAt(m_options.address, m_options.port);
        const QStringList own = ListOwnAddresses();
        if (!m_table->Open(m_options.port, own.isEmpty() ? std::string("127.0.0.1") : own.first().toStdString())) {
            std::fprintf(stderr, "korvel-peer: cannot listen on port %u\n", m_options.port);
            Refused("cannot listen");
        }
    }

    static std::string RatingText(double rating) { return QString::number(rating, 'f', 1).toStdString(); }

    void Refused(const std::string& why) {
        Say(why);
        End("interrupted", 1);
    }

    static SessionSetup Setup(const Options& o) {
        SessionSetup setup;
        setup.role = o.host ? NetRoleCode::Server : NetRoleCode::Client;
        setup.onlineTournament = o.slot == kOnlineTournamentSlot;
        setup.ownName = o.name;
        setup.ownRating = o.rating;
        return setup;
    }

    void Start(const QString& opponent, std::unique_ptr<PeerLink> link) {
        GameSetup game;
        game.GameSlot = m_options.slot;
        game.NetGame = true;
        game.NetRole = m_options.host ? 1 : 2;
        game.OwnName = PeerName(Utf8ToCp1251(m_options.name));
        game.OpponentName = opponent.toStdString();
        game.StartConfirmed = true;
        game.OpponentRating = m_opponentRating;
        m_match.UseRemoteOpponent(std::make_unique<RemoteOpponent>(std::move(link), m_match.state()), game.NetRole,
                                  game.OpponentRating);
        const QDateTime now = QDateTime::currentDateTime();
        m_match.StartGame(game, "", "",
                          {now.toString(QStringLiteral("dd.MM.yyyy")).toStdString(),
                           now.toString(QStringLiteral("hh:mm")).toStdString()});
        m_started = true;
        PlayWhenDue();
    }

    // The local side's turn: a draw offered first when it is due, otherwise the computer looks for the step
    // (each jump of a capture on its own) on the position turned round, as the hint does.
    void PlayWhenDue() {
        if (m_ended || m_searching || !m_match.InputAllowed()) return;
        const GameState& s = m_match.state();
        if (m_options.offerDrawFrom > 0 && s.history.moveNumber >= m_options.offerDrawFrom &&
            s.history.moveNumber != m_drawRefusedAt) {
            m_match.OfferDraw();  // the answer comes first
            return;
        }
        m_searching = true;
        const SearchView view = LocalPlayerAsSearchSide(s.board, s.movable);
        m_player.RequestStep(view.board, view.movable, m_options.level);
    }

    // The computer's step, played as the player's drop: the match checks it, sends it, and hands the move
    // over (with the time report) once it is finished.
    void OnStepReady(const OpponentStep& found) override {
        m_searching = false;
        if (m_ended || !m_match.InputAllowed()) return;
        const Step step = FromSearchView(found.step);
        if (!m_match.PickUp(step.fromRow, step.fromCol)) return Broken("the search chose a piece that cannot move");
        const DropOutcome dropped = m_match.Drop(step.toRow, step.toCol);
        if (dropped.kind == DropKind::Illegal || dropped.kind == DropKind::Ignored)
            return Broken("the search chose an illegal step");
        m_match.StepShown();
        if (!dropped.moveFinished()) QTimer::singleShot(0, this, &Peer::PlayWhenDue);
    }
    void OnStepAbandoned() override { m_searching = false; }
    void OnSearchProgress(int) override {}
    void OnNews(const OpponentNews&) override {}

    // What the match let through of the other copy's news.
    void News(const OpponentNews& news) {
        switch (news.kind) {
            case OpponentNews::Kind::ChatLine:
            case OpponentNews::Kind::TimeReport: return;
            case OpponentNews::Kind::Surrendered:
            case OpponentNews::Kind::TimeExpired: m_match.EndGame(ResultWon); return;
            case OpponentNews::Kind::DrawOffered: m_match.AnswerDraw(m_options.acceptDraw); return;
            case OpponentNews::Kind::DrawAnswered:
                if (news.accepted) {
                    m_match.EndGame(ResultDraw);
                    return;
                }
                m_match.SetDrawOffered(false);
                m_drawRefusedAt = m_match.state().history.moveNumber;
                QTimer::singleShot(0, this, &Peer::PlayWhenDue);
                return;
            case OpponentNews::Kind::ConnectionGone:
                if (news.brokenProtocol) return Broken("an illegal step");
                End("interrupted", 1);
                return;
        }
    }

    void Broken(const std::string& why) {
        Say("broken protocol: " + why);
        End("interrupted", 1);
    }

    void Finished() {
        const int result = m_match.state().GameResult;
        End(result == ResultWon ? "won" : result == ResultLost ? "lost" : "drawn", 0);
    }

    void End(const char* result, int status) {
        if (m_ended) return;
        m_ended = true;
        m_player.Abandon();
        // A game at a table that the other side broke off is won, as in the game (the match has declared it
        // so when the connection ended; a search that went wrong leaves it running).
        const int gameResult =
            m_match.state().GameResult == ResultRunning ? int(ResultWon) : m_match.state().GameResult;
        Say(std::string("result ") + result);
        if (m_link) m_link->Close();
        // The clocks stop; the connection closes with the remote copy once the handler that ended the game
        // (perhaps the remote copy's own) has returned.
        m_match.Close();
        QTimer::singleShot(0, this, [this] { m_match.UseComputerOpponent(); });
        const auto exitSoon = [status] {
            // A moment for the last bytes to leave before the process ends.
            QTimer::singleShot(300, qApp, [status] { QCoreApplication::exit(status); });
        };
        if (m_table && m_started) {
            // The real result replaces the loss charged at the start; the process ends once it is stored.
            connect(m_table.get(), &TourTable::settled, this, exitSoon);
            m_table->Settle(gameResult);
            return;
        }
        if (m_table) {
            m_table->Cancel(exitSoon);
            return;
        }
        exitSoon();
    }

    Options m_options;
    std::unique_ptr<PeerLink> m_link;
    std::unique_ptr<ClubSession> m_club;
    std::unique_ptr<TourTable> m_table;
    bool m_started = false;
    double m_opponentRating = 0.0;
    Settings m_settings = DefaultSettings();  // the level the game searches at
    Match m_match;
    ComputerOpponent m_player;  // finds the local side's steps
    bool m_searching = false;
    bool m_ended = false;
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
