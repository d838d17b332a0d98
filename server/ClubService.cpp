#include "ClubService.h"

#include <QDateTime>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ClubLog.h"
#include "Secrets.h"
#include "club/AnswerVocabulary.h"
#include "club/TextChecks.h"
#include "club/TourRating.h"
#include "club/WireNumbers.h"
#include "storage/PlayerSlot.h"

namespace korvel::club {
namespace {

using korvel::AnswerList;
using korvel::AnswerNumber;
using korvel::AnswerProfile;
using korvel::AnswerRecord;

const std::string kOk(korvel::kAnswerOk);
const std::string kNo(korvel::kAnswerNo);
const std::string kTaken(korvel::kAnswerNickTaken);

// A repeated world entry within this time is the same entry.
constexpr qint64 kRepeatSeconds = 120;
// The debit that follows a transfer's credit, and the bonus that follows a list entry, come within this time.
constexpr qint64 kFollowUpSeconds = 600;
// The club accounts' list of this game, whose number on the club is 24.
constexpr qint64 kSeriesList = 24 + 300;
// The place bonus of that list.
qint64 BonusOfPlace(qint64 place) { return place == 1 ? 25 : place >= 2 && place <= 10 ? 10 : 0; }
// A table nobody joined disappears after an hour.
constexpr qint64 kTableSeconds = 3600;
constexpr qint64 kMostBalance = Ledger::kMostBalance;

qint64 Now() { return QDateTime::currentSecsSinceEpoch(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The checks the game makes of what a player types (club/TextChecks.h), made again here.
std::string U(const QString& s) { return s.toStdString(); }
bool IsNick(const QString& s) { return ValidateAccountText(U(s), AccountTextKind::Nick) == 3; }
bool IsPassword(const QString& s) { return ValidateAccountText(U(s), AccountTextKind::Password) == 3; }
bool IsEmail(const QString& s) { return ValidateAccountText(U(s), AccountTextKind::EMail) == 3; }
// The passport's and the tournament's nick may hold Cyrillic letters; so may every city.
bool IsPassportNick(const QString& s) { return ValidateText(U(s), TextKind::Nick) >= 2; }
bool IsCity(const QString& s) { return ValidateText(U(s), TextKind::City) >= 2; }
bool IsFlagCode(const QString& s) {
    static const QRegularExpression pattern(QStringLiteral("^[1-6]-[0-9]{3}$"));
    return pattern.match(s).hasMatch();
}
bool IsSex(const QString& s) { return s == QLatin1String("M") || s == QLatin1String("W"); }
bool IsKey(const QString& s) {
    if (s.size() < 16 || s.size() > 64) return false;
    for (QChar c : s)
        if (c.unicode() >= 128 || !c.isLetterOrNumber()) return false;
    return true;
}
// A reserved or identity token: "#" or a clean token of at most `most` characters (not bytes: a Cyrillic
// letter is two bytes of UTF-8).
bool IsToken(const std::string& s, int most = 30) {
    return Q(s).size() <= most && (s == "#" || korvel::IsCleanToken(s));
}
// A date as the client's short date format writes it.
bool IsDate(const std::string& s) {
    return s == "#" || (!s.empty() && s.size() <= 20 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '.' || c == '/' || c == '-';
           }));
}

std::optional<qint64> Integer(const std::string& s, qint64 least, qint64 most) {
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,12}$"));
    const QString text = Q(s);
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < least || value > most) return std::nullopt;
    return value;
}

std::optional<double> Real(const std::string& s) {
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]{1,15})?([eE][-+]?[0-9]{1,3})?$"));
    const QString text = Q(s);
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string RealText(double x) { return WireFloat(x); }

std::string Num(qint64 n) { return std::to_string(n); }
std::string Text(const QString& v) {
    const std::string s = S(v);
    return s.empty() ? std::string("#") : s;
}

// The fourteen profile fields in the order of the wire.
const std::string_view kInfoFields[] = {field::kName1,      field::kName2,    field::kAbout,    field::kTelephone,
                                        field::kEmailO,     field::kWebSite,  field::kSkype,    field::kOk,
                                        field::kVk,         field::kTelegram, field::kFaceBook, field::kTwitter,
                                        field::kInstagramm, field::kYouTube};
constexpr int kInfoLengths[] = {20, 20, 50, 20, 50, 50, 50, 50, 50, 50, 60, 50, 50, 50};

QString Fold(const QString& nick) { return nick.toLower(); }

}  // namespace

ClubService::ClubService(ClubDatabase& db, const InstallationSettings& settings, ClubGuards& guards)
    : m_db(db), m_settings(settings), m_catalogue(settings.GamePrefix), m_guards(guards) {}

ServiceAnswer ClubService::handle(ClubScript script, std::string_view body, const Caller& caller) {
    ServiceAnswer answer;
    m_callerAddress = caller.address;
    const auto request = DecodeRequest(m_catalogue, script, body);
    if (!request) {
        answer.text = kNo;
        return answer;
    }
    // The writers that need no login, and the ones that check a password or key, are rate-limited.
    switch (request->layout->id) {
        case ClubRequest::CreateUser:
        case ClubRequest::LoginUser:
        case ClubRequest::ReadGameRecord:
        case ClubRequest::SaveGameRecord:
        case ClubRequest::WriteWorldEntry:
        case ClubRequest::CountLaunch:
        case ClubRequest::SendLike:
        case ClubRequest::SendGameCounters:
        case ClubRequest::CreateTourParticipant:
        case ClubRequest::ReadTourParticipant:
        case ClubRequest::UpdateTourRating:
        case ClubRequest::CreateTourTable:
        case ClubRequest::RemoveTourTable:
            if (!m_guards.addresses().allow(caller.address, ClubGuards::NowMs())) {
                LogEvent("limit-address", {{"address", S(caller.address)}, {"nick", request->value(field::kNick)}});
                answer.text = kNo;
                return answer;
            }
            break;
        default: break;
    }
    answer.text = dispatch(*request, caller, answer);
    m_db.finishStatements();
    return answer;
}

std::string ClubService::dispatch(const DecodedRequest& r, const Caller& caller, ServiceAnswer& answer) {
    const auto session = [&] { return sessionNick(caller.sessionToken); };
    // The requests that act only for the member logged in on the caller's session (a transfer names the
    // receiver, so there any session will do): a refusal is the operator's business.
    const auto member = [&](bool ownNick) {
        const QString nick = session();
        if (nick.isEmpty() || (ownNick && nick != Q(r.value(field::kNick))))
            LogEvent("session-refused", {{"address", S(caller.address)},
                                         {"nick", r.value(field::kNick)},
                                         {"session", caller.sessionToken.isEmpty() ? "none"
                                                     : nick.isEmpty()              ? "unknown"
                                                                                   : S(nick)}});
        return nick;
    };
    switch (r.layout->id) {
        case ClubRequest::CreateUser: return createUser(r);
        case ClubRequest::LoginUser: return loginUser(r, answer);
        case ClubRequest::ReadClubTopTen: return readClubTopTen();
        case ClubRequest::ReadPlaceOfRating: return readPlaceOfRating(r);
        case ClubRequest::ReadMemberCount: return readMemberCount();
        case ClubRequest::ReadVyxs: return readVyxs(r, member(true));
        case ClubRequest::ChangeVyxs: return changeVyxs(r, member(false));
        case ClubRequest::ReadInfo: return readInfo(r);
        case ClubRequest::SaveInfo: return saveInfo(r, member(true));
        case ClubRequest::ReadGameRecord: return readGameRecord(r);
        case ClubRequest::SaveGameRecord: return saveGameRecord(r);
        case ClubRequest::ReadWorldCount: return readWorldCount(r);
        case ClubRequest::ReadWorldTopTen: return readWorldTopTen(r);
        case ClubRequest::ReadWorldOwn: return readWorldOwn(r);
        case ClubRequest::WriteWorldEntry: return writeWorldEntry(r, session());
        case ClubRequest::ReadStats: return readStats(r);
        case ClubRequest::CountLaunch: return countLaunch(r);
        case ClubRequest::SendLike: return sendLike(r);
        case ClubRequest::SendGameCounters: return sendGameCounters(r);
        case ClubRequest::CreateTourParticipant: return createTourParticipant(r);
        case ClubRequest::ReadTourParticipant: return readTourParticipant(r);
        case ClubRequest::UpdateTourRating: return updateTourRating(r);
        case ClubRequest::ReadTourTables: return readTourTables(r);
        case ClubRequest::CreateTourTable: return createTourTable(r);
        case ClubRequest::RemoveTourTable: return removeTourTable(r);
        case ClubRequest::ReadTourPlace: return readTourPlace(r);
        case ClubRequest::ReadTourTopTen: return readTourTopTen(r);
        case ClubRequest::ReadTourPlayerCount: return readTourPlayerCount(r);
        case ClubRequest::UploadPhoto:
        case ClubRequest::FetchPhoto: break;  // not form requests; the front serves them
    }
    return kNo;
}

// ---- Sessions, secrets, the ledger -------------------------------------------------------------

QString ClubService::sessionNick(const QByteArray& token) {
    if (token.isEmpty() || token.size() > 128) return {};
    return m_sessions.nickOf(SessionDigest(token), Now());
}

bool ClubService::passwordMatches(const QString& nick, const QString& password) {
    const auto stored = m_members.passwordHash(nick);
    return secretMatches(QStringLiteral("member ") + Fold(nick), nick, password, stored,
                         [&](const QString& hash) { m_members.replacePasswordHash(nick, hash, *stored); });
}

bool ClubService::participantKeyMatches(qint64 gid, const QString& nick, const QString& key) {
    const auto stored = m_participants.keyHash(gid, nick);
    return secretMatches(QStringLiteral("participant %1 ").arg(gid) + Fold(nick), nick, key, stored,
                         [&](const QString& hash) { m_participants.replaceKeyHash(gid, nick, hash, *stored); });
}

bool ClubService::secretMatches(const QString& name, const QString& who, const QString& secret,
                                const std::optional<QString>& stored, const std::function<void(const QString&)>& keep) {
    const LogFields fields{{"address", S(m_callerAddress)}, {"nick", S(who)}};
    LoginGuard& guard = m_guards.names();
    if (const qint64 wait = guard.waitMs(name, ClubGuards::NowMs()); wait > 0) {
        LogFields delayed = fields;
        delayed.emplace_back("wait-ms", Num(wait));
        LogEvent("limit-nick", delayed);
        return false;
    }
    // A nick that is nobody's costs the same work as a wrong password, so the time tells nothing.
    const SecretCheck check = m_guards.hasher().check(secret, stored.value_or(QString()));
    switch (check.outcome) {
        case SecretCheck::Outcome::Busy: LogEvent("hasher-full", fields); return false;
        case SecretCheck::Outcome::NoMatch:
            guard.failed(name, ClubGuards::NowMs());
            LogEvent(name.startsWith(QLatin1String("member ")) ? "login-failed" : "key-failed", fields);
            return false;
        case SecretCheck::Outcome::Match: break;
    }
    guard.succeeded(name);
    if (!check.upgraded.isEmpty()) keep(check.upgraded);
    return true;
}

std::optional<QString> ClubService::newHash(const QString& secret) {
    auto hash = m_guards.hasher().hash(secret);
    if (!hash) LogEvent("hasher-full", {{"address", S(m_callerAddress)}});
    return hash;
}

Result<qint64> ClubService::credit(const QString& nick, qint64 amount) {
    if (amount <= 0 || amount > kMostBalance) return Result<qint64>::Fail("the amount must be from 1 to 1000000000");
    Transaction tx(m_db);
    if (!tx.ok()) return Result<qint64>::Fail("the database is not available");
    if (!m_members.exists(nick)) return Result<qint64>::Fail("there is no club member " + S(nick));
    if (!m_ledger.change(nick, amount, QStringLiteral("top-up"), QStringLiteral("operator"), Now()))
        return Result<qint64>::Fail("the balance would exceed its limit");
    const auto balance = m_members.balance(nick);
    if (!balance || !tx.commit()) return Result<qint64>::Fail("the database is not available");
    return Result<qint64>::Ok(*balance);
}

bool ClubService::paused(const QString& what) {
    const auto value = m_settingsTable.value(QStringLiteral("pause-") + what);
    return value && *value == QLatin1String("on");
}

Result<void> ClubService::setPaused(const QString& what, bool on) {
    if (what != QLatin1String("world") && what != QLatin1String("chat"))
        return Result<void>::Fail("pause takes world or chat");
    if (!m_settingsTable.set(QStringLiteral("pause-") + what, on ? QStringLiteral("on") : QStringLiteral("off")))
        return Result<void>::Fail("the database is not available");
    return Result<void>::Ok();
}

// ---- Accounts ---------------------------------------------------------------------------------

std::string ClubService::createUser(const DecodedRequest& r) {
    const QString nick = Q(r.value(field::kNick)), pw = Q(r.value(field::kPw)), city = Q(r.value(field::kCity));
    const QString country2 = Q(r.value(field::kCountry2)), sex = Q(r.value(field::kSex)),
                  email = Q(r.value(field::kEmail));
    const auto r04 = Integer(r.value(field::kR04), 0, 0);  // every balance starts at 0: a client never brings money
    const auto r05 = Integer(r.value(field::kR05), -1000000, 1000000);
    const auto r06 = Integer(r.value(field::kR06), -1000000, 1000000);
    if (!IsNick(nick) || !IsPassword(pw) || !IsCity(city) || !IsToken(r.value(field::kCountry1), 40) ||
        !IsFlagCode(country2) || !IsSex(sex) || !IsEmail(email) || !IsDate(r.value(field::kDateR)) ||
        !IsToken(r.value(field::kR01)) || !IsToken(r.value(field::kR02)) || !IsToken(r.value(field::kR03)) || !r04 ||
        !r05 || !r06)
        return kNo;
    if (const auto taken = m_members.findFolded(Fold(nick)); taken && *taken) return kTaken;
    const auto pwHash = newHash(pw);
    if (!pwHash) return kNo;
    const QString info = QStringList(14, QString()).join(QLatin1Char('\n'));
    const auto created = m_members.create({nick, Fold(nick), *pwHash, city, Q(r.value(field::kCountry1)), country2, sex,
                                           email, Q(r.value(field::kDateR)), Q(r.value(field::kR01)),
                                           Q(r.value(field::kR02)), Q(r.value(field::kR03)), *r05, *r06, info, Now()});
    if (!created) return kNo;
    return *created ? kOk : kTaken;
}

std::string ClubService::loginUser(const DecodedRequest& r, ServiceAnswer& answer) {
    const QString nick = Q(r.value(field::kNick));
    if (!IsNick(nick) || r.value(field::kLogin) != "0" || !passwordMatches(nick, Q(r.value(field::kPw)))) return kNo;
    const auto card = m_members.card(nick);
    if (!card) return kNo;
    const std::vector<std::string> tokens = {Text(card->city),   Text(card->country1), Text(card->country2),
                                             Text(card->sex),    Text(card->email),    Text(card->dater),
                                             Text(card->r01),    Text(card->r02),      Text(card->r03),
                                             Num(card->balance), Num(card->r05),       Num(card->r06)};
    const QByteArray token = NewSessionToken();
    if (!m_sessions.open(SessionDigest(token), nick, Now() + kSessionSeconds, Now())) return kNo;
    answer.newSessionToken = token;
    return AnswerRecord(tokens);
}

std::string ClubService::readClubTopTen() {
    const auto leaders = m_gameRecords.topTen(Q(m_catalogue.gamePrefix()));
    if (!leaders) return kNo;
    std::vector<std::vector<std::string>> list;
    for (const ClubLeader& l : *leaders)
        list.push_back({Num(static_cast<qint64>(list.size()) + 1), Text(l.nick), Text(l.city), Text(l.country1),
                        Text(l.country2), Text(l.sex), RealText(l.rating)});
    return AnswerList(list);
}

std::string ClubService::readPlaceOfRating(const DecodedRequest& r) {
    const auto rating = Real(r.value(prefixed(gamefield::kRating)));
    if (!rating) return kNo;
    const auto above = m_gameRecords.countAbove(Q(m_catalogue.gamePrefix()), *rating);
    if (!above) return kNo;
    return AnswerNumber(static_cast<std::uint64_t>(*above) + 1);
}

std::string ClubService::readMemberCount() {
    const auto count = m_members.count();
    return count ? AnswerNumber(static_cast<std::uint64_t>(*count)) : kNo;
}

std::string ClubService::readVyxs(const DecodedRequest& r, const QString& session) {
    const QString nick = Q(r.value(field::kNick));
    if (session.isEmpty() || nick != session || r.value(field::kVyxsRead) != "0") return kNo;
    const auto balance = m_members.balance(nick);
    return balance ? AnswerNumber(static_cast<std::uint64_t>(*balance)) : kNo;
}

std::string ClubService::changeVyxs(const DecodedRequest& r, const QString& session) {
    const QString nick = Q(r.value(field::kNick));
    const auto amount = Integer(r.value(field::kR04), -kMostBalance, kMostBalance);
    if (session.isEmpty() || !amount || *amount == 0 || r.value(field::kVyxsSave) != "0") return kNo;
    Transaction tx(m_db);
    if (!tx.ok()) return kNo;
    const qint64 now = Now();
    if (nick != session && *amount > 0) {
        // A transfer: the credit to the other member is paid from the caller's balance.
        if (!m_members.exists(nick)) return kNo;
        if (!m_members.lockInOrder(session, nick)) return kNo;
        if (!m_ledger.change(session, -*amount, QStringLiteral("transfer-out"), nick, now)) return kNo;
        if (!m_ledger.change(nick, *amount, QStringLiteral("transfer-in"), session, now)) return kNo;
        if (!m_ledger.addPendingDebit(session, *amount, now)) return kNo;
        if (!tx.commit()) return kNo;
        LogEvent("transfer", {{"from", S(session)}, {"to", S(nick)}, {"amount", Num(*amount)}});
        return kOk;
    }
    if (nick == session && *amount < 0) {
        // The sender's own debit after a transfer: already paid, so it is absorbed once.
        if (!m_ledger.absorbPendingDebit(session, -*amount, now - kFollowUpSeconds)) return kNo;
        return tx.commit() ? kOk : kNo;
    }
    if (nick == session && *amount > 0) return claimBonus(*amount, session, tx);
    return kNo;
}

// Inside the request's transaction: the place bonus of the series the member last entered in the club's
// list, paid once, in the amount its place earns.
std::string ClubService::claimBonus(qint64 amount, const QString& session, Transaction& tx) {
    const auto series = m_series.unpaidBonus(session, Q(m_catalogue.gamePrefix()), Now() - kFollowUpSeconds);
    if (!series || !*series) return kNo;
    const qint64 bonus = BonusOfPlace((*series)->place);
    if (amount != bonus || !m_series.markPaid((*series)->id)) return kNo;
    if (!m_ledger.change(session, bonus, QStringLiteral("bonus"), QStringLiteral("series %1").arg((*series)->game),
                         Now()))
        return kNo;
    if (!tx.commit()) return kNo;
    LogEvent("bonus", {{"nick", S(session)},
                       {"amount", Num(bonus)},
                       {"place", Num((*series)->place)},
                       {"series-game", Num((*series)->game)}});
    return kOk;
}

std::string ClubService::readInfo(const DecodedRequest& r) {
    const QString nick = Q(r.value(field::kNick));
    if (!IsNick(nick) || r.value(field::kInfoRead) != "0") return kNo;
    const auto info = m_members.info(nick);
    if (!info) return kNo;
    QStringList fields = info->split(QLatin1Char('\n'));
    while (fields.size() < 14) fields.append(QString());
    std::vector<std::string> out;
    for (int i = 0; i < 14; ++i) out.push_back(S(fields[i]));
    return AnswerProfile(out);
}

std::string ClubService::saveInfo(const DecodedRequest& r, const QString& session) {
    const QString nick = Q(r.value(field::kNick));
    if (session.isEmpty() || nick != session || r.value(field::kInfoSave) != "0") return kNo;
    QStringList fields;
    for (int i = 0; i < 14; ++i) {
        const QString text = Q(korvel::SanitizeProfileText(r.value(kInfoFields[i])));
        if (text.size() > kInfoLengths[i]) return kNo;
        fields.append(text);
    }
    return m_members.saveInfo(nick, fields.join(QLatin1Char('\n'))) ? kOk : kNo;
}

namespace {

// A record the game's own rules can produce: totals that add up, a series of at most ten games, the
// rating that its score and games give.
bool IsConsistent(const GameRecord& g) {
    if (g.kon < 0 || g.win < 0 || g.won < 0 || g.nih < 0 || g.win + g.won + g.nih != g.kon) return false;
    if (g.sco != g.win - g.won) return false;
    if (g.konl < 0 || g.konl > 9 || g.winl < 0 || g.wonl < 0 || g.nihl < 0 || g.winl + g.wonl + g.nihl != g.konl)
        return false;
    if (g.scol != g.winl - g.wonl || g.konl > g.kon) return false;
    if (g.best < -10 || g.best > 10) return false;
    const double expected = g.kon == 0 ? 0.0 : static_cast<double>(g.sco) / g.kon + g.kon / 1000.0;
    return std::fabs(g.rating - expected) <= 0.0015;
}

}  // namespace

std::string ClubService::readGameRecord(const DecodedRequest& r) {
    const QString nick = Q(r.value(field::kNick));
    if (!IsNick(nick) || r.value(prefixed(gamefield::kBest)) != "0" || !passwordMatches(nick, Q(r.value(field::kPw))))
        return kNo;
    const auto stored = m_gameRecords.read(nick, Q(m_catalogue.gamePrefix()));
    if (!stored) return kNo;
    std::vector<std::string> tokens;
    if (const auto& g = *stored) {
        tokens = {RealText(g->rating), Num(g->best), Num(g->kon),  Num(g->win),  Num(g->won),
                  Num(g->nih),         Num(g->sco),  Num(g->konl), Num(g->winl), Num(g->wonl),
                  Num(g->nihl),        Num(g->scol), Num(g->r1),   Text(g->r2)};
    } else {
        tokens.assign(13, "0");
        tokens.push_back("#");
    }
    return AnswerRecord(tokens);
}

std::string ClubService::saveGameRecord(const DecodedRequest& r) {
    const QString nick = Q(r.value(field::kNick));
    GameRecord g;
    const auto rating = Real(r.value(prefixed(gamefield::kRating)));
    qint64* numbers[] = {&g.best, &g.kon,  &g.win,  &g.won,  &g.nih,  &g.sco,
                         &g.konl, &g.winl, &g.wonl, &g.nihl, &g.scol, &g.r1};
    const std::string_view names[] = {gamefield::kBest, gamefield::kKon,  gamefield::kWin,  gamefield::kWon,
                                      gamefield::kNih,  gamefield::kSco,  gamefield::kKonL, gamefield::kWinL,
                                      gamefield::kWonL, gamefield::kNihL, gamefield::kScoL, gamefield::kR1};
    if (!IsNick(nick) || !rating || !IsToken(r.value(prefixed(gamefield::kR2)))) return kNo;
    g.rating = *rating;
    g.r2 = Q(r.value(prefixed(gamefield::kR2)));
    for (int i = 0; i < 12; ++i) {
        const auto value = Integer(r.value(prefixed(names[i])), -1'000'000, 1'000'000);
        if (!value) return kNo;
        *numbers[i] = *value;
    }
    if (!IsConsistent(g) || !passwordMatches(nick, Q(r.value(field::kPw)))) return kNo;
    const QString prefix = Q(m_catalogue.gamePrefix());
    const qint64 now = Now();
    Transaction tx(m_db);
    if (!tx.ok()) return kNo;
    // On PostgreSQL the row is held until the end, so two saves of one member come one after the other.
    const auto state = m_gameRecords.readForSave(nick, prefix);
    if (!state) return kNo;
    const GameRecord& old = state->record;
    const qint64 gameAt = state->gameAt;
    const bool gameOpen = state->gameOpen;
    const auto sameSeries = [](const GameRecord& a, const GameRecord& b) {
        return a.konl == b.konl && a.winl == b.winl && a.wonl == b.wonl && a.nihl == b.nihl && a.scol == b.scol;
    };
    const auto seriesReset = [](const GameRecord& a) {
        return a.konl == 0 && a.winl == 0 && a.wonl == 0 && a.nihl == 0 && a.scol == 0;
    };
    bool opens = false;                  // a game begins: its provisional loss
    std::optional<qint64> seriesBefore;  // the game is the tenth of a series whose nine scored this
    std::optional<ClubSeries> closing;   // the series the replaced game closed
    if (g.kon == old.kon + 1) {
        // A rated game begins, counted as lost until its result replaces the loss; the next may begin only
        // a game's shortest time after it.
        if (gameAt != 0 && now - gameAt < m_minimumGameSeconds) return kNo;
        if (g.won != old.won + 1 || g.win != old.win || g.nih != old.nih || g.best != old.best) return kNo;
        if (old.konl == 9) {
            if (!seriesReset(g)) return kNo;
            seriesBefore = old.scol;
        } else {
            GameRecord next = old;
            next.konl += 1;
            next.wonl += 1;
            next.scol -= 1;
            if (!sameSeries(g, next)) return kNo;
        }
        opens = true;
    } else if (g.kon == old.kon) {
        const bool same = g.win == old.win && g.won == old.won && g.nih == old.nih && sameSeries(g, old);
        // The same record again: a lost game's result (the loss stands, and the game is over), or a request
        // repeated after its answer was lost.
        if (same && g.best == old.best) {
            if (gameOpen && !m_gameRecords.closeGame(nick, prefix)) return kNo;
            return tx.commit() ? kOk : kNo;
        }
        // Otherwise only the game that began last may take its result, once: the loss stays, or becomes a
        // win or a draw.
        if (!gameOpen || old.won < 1) return kNo;
        const bool won = g.win == old.win + 1 && g.won == old.won - 1 && g.nih == old.nih;
        const bool drawn = g.nih == old.nih + 1 && g.won == old.won - 1 && g.win == old.win;
        if (!same && !won && !drawn) return kNo;
        const qint64 step = won ? 2 : drawn ? 1 : 0;  // from the loss
        auto series = m_series.ofGame(nick, prefix, old.kon);
        if (!series) return kNo;
        closing = *series;
        if (closing) {
            if (closing->entered || !seriesReset(g)) return kNo;
            closing->score = closing->beforeScore - 1 + step;
            if (g.best != std::max(old.best, closing->score)) return kNo;
        } else {
            GameRecord next = old;
            next.wonl -= step == 0 ? 0 : 1;
            next.winl += won ? 1 : 0;
            next.nihl += drawn ? 1 : 0;
            next.scol += step;
            if (!sameSeries(g, next) || g.best != old.best) return kNo;
        }
    } else {
        return kNo;
    }
    if (!m_gameRecords.save(nick, prefix, g, opens ? now : gameAt, opens)) return kNo;
    if (seriesBefore && !m_series.close(nick, prefix, g.kon, *seriesBefore, now)) return kNo;
    if (closing && !m_series.setScore(closing->id, closing->score)) return kNo;
    return tx.commit() ? kOk : kNo;
}

// ---- World lists and the chat -------------------------------------------------------------------

namespace {

bool IsChat(qint64 gid) { return gid == korvel::kChatListNumber; }
// The lists of club accounts' series: a game's number + 300. This club keeps the results of one game, so
// only its list can hold series the club saw played; the others are read, never written.
bool IsAccountList(qint64 gid) { return gid >= 300 && gid < 400; }
bool IsWorldList(qint64 gid) { return IsChat(gid) || (gid >= 1 && gid < 400); }

}  // namespace

std::string ClubService::readWorldCount(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kRgid), 1, 399);
    if (!gid) return kNo;
    const auto count = m_worldLists.count(*gid);
    return count ? AnswerNumber(static_cast<std::uint64_t>(*count)) : kNo;
}

namespace {

std::vector<std::string> WorldRecord(qint64 place, const WorldEntry& e) {
    // Place, the entry's number, Score, Nick, Country, City, R07..R10.
    return {Num(place),   Num(e.id),  Num(e.score), Text(e.nick), Text(e.country),
            Text(e.city), Text(e.r7), Text(e.r8),   Text(e.r9),   Text(e.r10)};
}

}  // namespace

std::string ClubService::readWorldTopTen(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kGid), 1, 399);
    if (!gid || !IsWorldList(*gid)) return kNo;
    // The chat shows its newest messages first; the lists their best scores, earlier entries first on ties.
    const auto entries = IsChat(*gid) ? m_worldLists.newest(*gid) : m_worldLists.best(*gid);
    if (!entries) return kNo;
    std::vector<std::vector<std::string>> list;
    for (const WorldEntry& e : *entries) list.push_back(WorldRecord(static_cast<qint64>(list.size()) + 1, e));
    return AnswerList(list);
}

std::string ClubService::readWorldOwn(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kGid), 1, 399);
    const QString nick = Q(r.value(field::kNick)), city = Q(r.value(field::kCity));
    if (!gid || IsChat(*gid) || !IsWorldList(*gid) || !IsToken(r.value(field::kNick), 12) ||
        !IsToken(r.value(field::kCity), 15))
        return kNo;
    const auto entries = m_worldLists.own(*gid, nick, city);
    if (!entries) return kNo;
    std::vector<std::vector<std::string>> list;
    for (const WorldEntry& e : *entries) list.push_back(WorldRecord(e.above + 1, e));
    return AnswerList(list);
}

std::string ClubService::writeWorldEntry(const DecodedRequest& r, const QString& session) {
    const auto gid = Integer(r.value(field::kGid), 1, 399);
    if (!gid || !IsWorldList(*gid)) return kNo;
    const bool chat = IsChat(*gid);
    const QString nick = Q(r.value(field::kNick)), city = Q(r.value(field::kCity)),
                  country = Q(r.value(field::kCountry));
    const QString sex = Q(r.value(field::kR7));
    // A series of ten games scores from -10 to 10; a chat message's number is the server's.
    const auto score = Integer(r.value(field::kScore), chat ? -1'000'000'000 : -10, chat ? 1'000'000'000 : 10);
    if (!score || !IsPassportNick(nick) || !IsCity(city) || !IsToken(r.value(field::kCountry), 40) || !IsSex(sex) ||
        !IsToken(r.value(field::kR8), 10))
        return kNo;
    if (chat ? paused(QStringLiteral("chat")) : paused(QStringLiteral("world"))) return kNo;
    const QString r9 = Q(chat ? korvel::SanitizeToken(r.value(field::kR9)) : r.value(field::kR9));
    const QString r10 = Q(chat ? korvel::SanitizeToken(r.value(field::kR10)) : r.value(field::kR10));
    if (r9.isEmpty() || r10.isEmpty() || r9.size() > 60 || r10.size() > 80) return kNo;
    if (!chat && (!IsToken(r.value(field::kR9)) || !IsToken(r.value(field::kR10)))) return kNo;
    if (IsAccountList(*gid)) return *gid == kSeriesList ? enterSeries(*score, r, session) : kNo;
    // A passport needs no account, but a nick that is a member's speaks only with that member's session.
    const auto member = m_members.findFolded(Fold(nick));
    if (!member) return kNo;
    const bool memberNick = member->has_value();
    if (memberNick && (session.isEmpty() || Fold(session) != Fold(nick))) return kNo;
    const qint64 now = Now();
    Transaction tx(m_db);
    if (!tx.ok()) return kNo;
    // The same entry again within two minutes (a repeated click, a retried request) is the first one.
    const auto earlier = chat ? m_worldLists.sameLine(*gid, nick, city, r10, now - kRepeatSeconds)
                              : m_worldLists.sameEntry(*gid, nick, city, country, *score, now - kRepeatSeconds);
    if (!earlier) return kNo;
    qint64 id = 0, entryScore = *score;
    if (*earlier) {
        id = (*earlier)->id;
        entryScore = (*earlier)->score;
    } else {
        if (chat) {
            // Message numbers come from the club, one after the other, whatever the client proposed.
            const auto number = m_worldLists.nextChatNumber();
            if (!number) return kNo;
            entryScore = *number;
        }
        const auto added = m_worldLists.add(
            {*gid, nick, city, country, entryScore, sex, Q(r.value(field::kR8)), r9, r10, now, QStringLiteral("")});
        if (!added) return kNo;
        id = *added;
    }
    qint64 place = 1;
    if (!chat) {
        const auto above = m_worldLists.countAbove(*gid, entryScore, id);
        if (!above) return kNo;
        place = *above + 1;
        if (!m_worldLists.setFirstPlace(id, place)) return kNo;
    }
    return tx.commit() ? AnswerNumber(static_cast<std::uint64_t>(place)) : kNo;
}

// The club accounts' list of this game: a member enters the series of ten rated games the club saw him
// complete, with its real score, once; his entry replaces the one he had there.
std::string ClubService::enterSeries(qint64 score, const DecodedRequest& r, const QString& session) {
    const QString nick = Q(r.value(field::kNick));
    if (session.isEmpty() || Fold(nick) != Fold(session)) return kNo;
    const QString prefix = Q(m_catalogue.gamePrefix());
    const qint64 now = Now();
    Transaction tx(m_db);
    if (!tx.ok()) return kNo;
    const auto latest = m_series.latest(session, prefix);
    if (!latest || !*latest) return kNo;
    const ClubSeries series = **latest;
    if (series.score != score) return kNo;
    // Entered already (the answer to the first request was lost): the place it took.
    if (series.entered) return tx.commit() ? AnswerNumber(static_cast<std::uint64_t>(series.place)) : kNo;
    // The series' tenth game keeps the result it has now.
    if (!m_gameRecords.closeGameOf(session, prefix, series.game)) return kNo;
    if (!m_worldLists.removeMembers(kSeriesList, session)) return kNo;
    const auto id = m_worldLists.add({kSeriesList, session, Q(r.value(field::kCity)), Q(r.value(field::kCountry)),
                                      score, Q(r.value(field::kR7)), Q(r.value(field::kR8)), Q(r.value(field::kR9)),
                                      Q(r.value(field::kR10)), now, session});
    if (!id) return kNo;
    const auto above = m_worldLists.countAbove(kSeriesList, score, *id);
    if (!above) return kNo;
    const qint64 place = *above + 1;
    if (!m_worldLists.setPlace(*id, place) || !m_series.markEntered(series.id, place, now)) return kNo;
    return tx.commit() ? AnswerNumber(static_cast<std::uint64_t>(place)) : kNo;
}

// ---- Statistics ---------------------------------------------------------------------------------

namespace {
constexpr qint64 kMostGameNumber = 999;
}

std::string ClubService::readStats(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kGid), 1, kMostGameNumber);
    if (!gid) return kNo;
    const auto stats = m_statistics.read(*gid);
    if (!stats) return kNo;
    std::vector<std::string> tokens;
    if (const auto& s = *stats) {
        tokens = {Num(s->stat1), Num(s->stat2), Num(s->stat3), Text(s->stat4)};
        for (qint64 x : s->x) tokens.push_back(Num(x));
        tokens.push_back(Num(s->staty));
        tokens.push_back(Text(s->statz));
    } else {
        tokens.assign(18, "0");
        tokens[3] = tokens[17] = "#";
    }
    return AnswerList({tokens});
}

std::string ClubService::countLaunch(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kGid), 1, kMostGameNumber);
    const auto stat1 = Integer(r.value(field::kStat1), 0, 1), stat2 = Integer(r.value(field::kStat2), 0, 1);
    if (!gid || !stat1 || !stat2) return kNo;
    Transaction tx(m_db);
    if (!tx.ok() || !m_statistics.addLaunch(*gid, *stat1, *stat2)) return kNo;
    return tx.commit() ? kOk : kNo;
}

std::string ClubService::sendLike(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kGid), 1, kMostGameNumber);
    const auto stat3 = Integer(r.value(field::kStat3), 1, 1);
    const QString nick = Q(r.value(field::kStat4));
    if (!gid || !stat3 || !IsPassportNick(nick)) return kNo;
    Transaction tx(m_db);
    if (!tx.ok() || !m_statistics.addLike(*gid, nick)) return kNo;
    return tx.commit() ? kOk : kNo;
}

std::string ClubService::sendGameCounters(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kGid), 1, kMostGameNumber);
    if (!gid) return kNo;
    // One game's counters: how it was played and how it ended, each small.
    std::array<qint64, 12> counters{};
    for (int i = 0; i < 12; ++i) {
        const auto value = Integer(r.value(NumberedField(field::kCounterStem, i + 1)), 0, 100);
        if (!value) return kNo;
        counters[static_cast<std::size_t>(i)] = *value;
    }
    Transaction tx(m_db);
    if (!tx.ok() || !m_statistics.addCounters(*gid, counters)) return kNo;
    return tx.commit() ? kOk : kNo;
}

// ---- The online tournament ----------------------------------------------------------------------

namespace {

constexpr double kStartRating = 1000.0;

// A rating one game can give from `base`: the rating formula's step against the strongest opponent, from
// the base taken to the nearest integer as the game takes it.
bool IsOneGameStep(double base, double rating) {
    const int from = TourRatingInteger(base);
    const int most = EloRating(from, from + 4000, 1.0) - from;
    return std::fabs(rating - from) <= most;
}

}  // namespace

std::string ClubService::createTourParticipant(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kPid), 1, kMostGameNumber);
    const QString nick = Q(r.value(field::kNick)), key = Q(r.value(field::kKey));
    const auto r13 = Integer(r.value(field::kR13), -1000000, 1000000),
               r14 = Integer(r.value(field::kR14), -1000000, 1000000);
    if (!gid || !IsPassportNick(nick) || !IsFlagCode(Q(r.value(field::kCountry))) ||
        !IsCity(Q(r.value(field::kCity))) || !IsSex(Q(r.value(field::kSex))) || !IsEmail(Q(r.value(field::kEmail))) ||
        !IsKey(key) || !IsDate(r.value(field::kDate1)) || !Real(r.value(field::kRating)) ||
        !Integer(r.value(field::kSessions), 0, 1000000) || !IsDate(r.value(field::kDate2)) || !r13 || !r14 ||
        !IsToken(r.value(field::kR15)))
        return kNo;
    const auto keyHash = newHash(key);
    if (!keyHash) return kNo;
    // Every participant starts at the same rating with no games, whatever the client proposed.
    return m_participants.create({*gid, nick, Fold(nick), Q(r.value(field::kCountry)), Q(r.value(field::kCity)),
                                  Q(r.value(field::kSex)), Q(r.value(field::kEmail)), *keyHash,
                                  Q(r.value(field::kDate1)), kStartRating, *r13, *r14, Q(r.value(field::kR15)), Now()})
               ? kOk
               : kNo;
}

std::string ClubService::readTourParticipant(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kPid), 1, kMostGameNumber);
    const QString nick = Q(r.value(field::kNick));
    if (!gid || !participantKeyMatches(*gid, nick, Q(r.value(field::kKey)))) return kNo;
    const auto card = m_participants.card(*gid, nick);
    if (!card) return kNo;
    return AnswerList({{Text(card->date1), RealText(card->rating), Num(card->sessions), Text(card->date2),
                        Num(card->r13), Num(card->r14), Text(card->r15)}});
}

std::string ClubService::updateTourRating(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kQid), 1, kMostGameNumber);
    const QString nick = Q(r.value(field::kNick));
    const auto rating = Real(r.value(field::kRating));
    const auto sessions = Integer(r.value(field::kSessions), 0, 10'000'000);
    if (!gid || !rating || !sessions || !IsDate(r.value(field::kDate2))) return kNo;
    if (!participantKeyMatches(*gid, nick, Q(r.value(field::kKey)))) return kNo;
    const qint64 now = Now();
    Transaction tx(m_db);
    if (!tx.ok()) return kNo;
    const auto game = m_participants.gameForUpdate(*gid, nick);
    if (!game) return kNo;
    const double rating0 = game->rating;
    const qint64 sessions0 = game->sessions;
    double base = game->base;
    qint64 gameAt = game->at;
    QString partner = game->partner;
    if (*sessions == sessions0 + 1) {
        // A game at a table begins: the rating before it is the base of its result, and the next game may
        // begin only a game's shortest time after it.
        if (gameAt != 0 && now - gameAt < m_minimumGameSeconds) return kNo;
        base = rating0;
        gameAt = now;
        partner.clear();
    } else if (*sessions != sessions0 || gameAt == 0) {
        return kNo;
    }
    // Both players of a game report its beginning when the lobby closes on either side, so a game counts
    // only when another participant reported a game beginning at the same time (the nearest is kept as the
    // opponent). A game nobody else reported can only keep or lower the rating. The reports are not
    // matched one to one: the lobby does not say which table was joined, and a report that is left over
    // (its partner's request lost) must not take the place of the next game's opponent.
    if (partner.isEmpty()) {
        const auto other = m_participants.partnerNear(*gid, nick, gameAt - ClubService::kPairSeconds,
                                                      gameAt + ClubService::kPairSeconds, gameAt);
        if (!other) return kNo;
        if (*other) partner = **other;
    }
    if (!IsOneGameStep(base, *rating) || (partner.isEmpty() && *rating > base)) return kNo;
    if (!m_participants.saveGame(*gid, nick, {*rating, *sessions, base, gameAt, partner}, Q(r.value(field::kDate2))))
        return kNo;
    return tx.commit() ? kOk : kNo;
}

std::string ClubService::readTourTables(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kVid), 1, kMostGameNumber);
    if (!gid) return kNo;
    const auto tables = m_tourTables.open(*gid, Now() - kTableSeconds);
    if (!tables) return kNo;
    std::vector<std::vector<std::string>> list;
    for (const TourTable& t : *tables)
        list.push_back(
            {Num(static_cast<qint64>(list.size()) + 1), Text(t.nick), RealText(t.rating), Text(t.ip), Num(t.port)});
    return AnswerList(list);
}

std::string ClubService::createTourTable(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kVid), 1, kMostGameNumber);
    const QString nick = Q(r.value(field::kNick));
    const auto port = Integer(r.value(field::kPort), 1, 65535);
    QHostAddress ip;
    if (!gid || !port || !Real(r.value(field::kRating)) || !ip.setAddress(Q(r.value(field::kIp))) ||
        !Integer(r.value(NumberedField(field::kCounterStem, 1)), -1000000, 1000000) ||
        !Integer(r.value(NumberedField(field::kCounterStem, 2)), -1000000, 1000000) ||
        !IsToken(r.value(NumberedField(field::kCounterStem, 3))))
        return kNo;
    if (!participantKeyMatches(*gid, nick, Q(r.value(field::kKey)))) return kNo;
    // The table shows the rating the club keeps, not the one the client sent.
    const auto rating = m_participants.rating(*gid, nick);
    if (!rating) return kNo;
    m_tourTables.purge(Now() - kTableSeconds);
    return m_tourTables.save(*gid, {nick, *rating, ip.toString(), *port}, Now()) ? kOk : kNo;
}

std::string ClubService::removeTourTable(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kWid), 1, kMostGameNumber);
    const QString nick = Q(r.value(field::kNick));
    if (!gid || !participantKeyMatches(*gid, nick, Q(r.value(field::kKey)))) return kNo;
    return m_tourTables.remove(*gid, nick) ? kOk : kNo;
}

std::string ClubService::readTourPlace(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kTid), 1, kMostGameNumber);
    const QString nick = Q(r.value(field::kNick));
    if (!gid || !participantKeyMatches(*gid, nick, Q(r.value(field::kKey)))) return kNo;
    const auto rating = m_participants.rating(*gid, nick);
    if (!rating) return kNo;
    const auto above = m_participants.countAbove(*gid, *rating);
    return above ? AnswerNumber(static_cast<std::uint64_t>(*above) + 1) : kNo;
}

std::string ClubService::readTourTopTen(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kSid), 1, kMostGameNumber);
    if (!gid) return kNo;
    const auto leaders = m_participants.topTen(*gid);
    if (!leaders) return kNo;
    std::vector<std::vector<std::string>> list;
    for (const TourLeader& l : *leaders)
        list.push_back({Num(static_cast<qint64>(list.size()) + 1), Text(l.nick), Text(l.country), Text(l.city),
                        Text(l.sex), RealText(l.rating), Num(l.sessions)});
    return AnswerList(list);
}

std::string ClubService::readTourPlayerCount(const DecodedRequest& r) {
    const auto gid = Integer(r.value(field::kUid), 1, kMostGameNumber);
    if (!gid) return kNo;
    const auto count = m_participants.count(*gid);
    return count ? AnswerNumber(static_cast<std::uint64_t>(*count)) : kNo;
}

}  // namespace korvel::club
