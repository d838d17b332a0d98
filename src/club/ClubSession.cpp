#include "club/ClubSession.h"

#include <QUrl>

#include "club/ClubRating.h"
#include "club/RequestValues.h"
#include "club/UserFile.h"

namespace korvel {

namespace {

// The endpoint directory is a few lines of text.
constexpr std::size_t kMaxDirectoryBytes = 16 * 1024;

// Whether an address is one the client may be sent to: http or https with a host.
bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString Decoded(const std::string& coded, std::uint16_t key, const InstallationSettings& settings) {
    return QString::fromStdString(DecodeWithKey(coded, key, settings));
}

}  // namespace

int ClubBonusOfPlace(std::int64_t place) {
    if (place == 1) return 25;
    if (place >= 2 && place <= 10) return 10;
    return 0;
}

ClubSession::ClubSession(const InstallationSettings& installation, QObject* parent)
    : QObject(parent),
      m_installation(installation),
      m_catalogue(installation.GamePrefix),
      m_client(std::make_unique<ClubClient>()) {
    m_client->setUserAgent(QByteArray::fromStdString(installation.ClientIdString));
    // The photo and top-up addresses are the installation's own; the endpoint directory never moves them.
    const auto web = [&](const std::string& coded) {
        const QString text = Decoded(coded, installation.AddressKey, installation);
        return IsWebAddress(text) ? QUrl(text) : QUrl();
    };
    m_client->setScriptUrl(ClubScript::PhotoUpload, web(installation.PhotoUploadScriptCoded));
    m_photoFolder = web(installation.PhotoFolderCoded);
    m_topUpPage = web(installation.TopUpPageCoded);
    UseConfiguration(DefaultConfiguration(installation));
}

ClubSession::~ClubSession() = default;

void ClubSession::UseConfiguration(const Configuration& configuration) {
    m_addresses = DecodeServiceAddresses(configuration, m_installation);
    // An address that is not a web address is not used: its requests fail without leaving the machine.
    const auto use = [this](ClubScript script, const std::string& address) {
        const QString text = QString::fromStdString(address);
        m_client->setScriptUrl(script, IsWebAddress(text) ? QUrl(text) : QUrl());
    };
    use(ClubScript::Accounts, m_addresses.AccountsScript);
    use(ClubScript::Stats, m_addresses.StatsScript);
    use(ClubScript::World, m_addresses.WorldScript);
}

void ClubSession::FetchEndpointDirectory(Configuration& configuration, std::function<void()> done) {
    if (!configuration.EndpointDirectoryDue) {
        UseConfiguration(configuration);
        done();
        return;
    }
    const QString address = Decoded(m_installation.EndpointDirectoryCoded, m_installation.AddressKey, m_installation);
    // `configuration` belongs to the main window, which owns this session: it outlives the request.
    if (!IsWebAddress(address)) {
        ApplyEndpointDirectory(configuration, std::nullopt);
        UseConfiguration(configuration);
        done();
        return;
    }
    m_client->get(QUrl(address), this, [this, &configuration, done](const ClubReply& reply) {
        std::optional<std::string> text;
        if (reply.ok && reply.answer.size() <= kMaxDirectoryBytes) text = reply.answer;
        Configuration changed = configuration;
        ApplyEndpointDirectory(changed, text);
        configuration.WorldOn = changed.WorldOn;
        configuration.ChatOn = changed.ChatOn;
        // An address from the directory is taken only when it decodes to a web address: anything else
        // would send the player's requests (and password) wherever the text points.
        const InstallationSettings& s = m_installation;
        if (IsWebAddress(Decoded(changed.TopTenServerCoded, s.AddressKey, s)))
            configuration.TopTenServerCoded = changed.TopTenServerCoded;
        if (IsWebAddress(Decoded(changed.StatsServerCoded, s.AddressKey, s)))
            configuration.StatsServerCoded = changed.StatsServerCoded;
        if (IsWebAddress(Decoded(changed.AccountsScriptCoded, s.ClubKey, s)))
            configuration.AccountsScriptCoded = changed.AccountsScriptCoded;
        UseConfiguration(configuration);
        done();
    });
}

QUrl ClubSession::photoUrl(const std::string& nick) const {
    if (m_photoFolder.isEmpty() || nick.empty()) return {};
    // The nick is one path segment, whatever characters it holds.
    const QByteArray segment = QUrl::toPercentEncoding(QString::fromStdString(nick));
    return QUrl::fromEncoded(m_photoFolder.toEncoded() + segment + ".jpg", QUrl::StrictMode);
}

void ClubSession::SendLaunchNotice(bool noticeSent, std::function<void(bool)> done) {
    const std::string unique = noticeSent ? "0" : "1";
    Post(ClubRequest::CountLaunch, {std::to_string(kClubGameId), "1", unique}, this,
         [done, noticeSent](const ClubReply& reply) {
             const bool ok = reply.ok && ReadStatusAnswer(reply.answer, StatusRule::LastDollarOk);
             done(ok && !noticeSent);
         });
}

void ClubSession::SetClubState(ClubLoginState state) {
    if (state == m_clubState) return;
    m_clubState = state;
    emit clubStateChanged(state);
}

void ClubSession::AutoLogin(const std::string& programFolder, std::function<void(const QString&)> done) {
    SetClubState(kClubOut);
    m_userFileFound = false;
    const UserFileRead file = ReadUserFile(UserFilePath(programFolder));
    if (file.state == UserFileState::Missing) return done(QString());
    if (file.state == UserFileState::Damaged) return done(QString::fromStdString(file.problem));
    m_userFileFound = true;
    std::string pw = DecodeWithKey(file.login.codedPassword, m_installation.ClubKey, m_installation);
    for (char& c : pw)
        if (c == ' ' || c == '#' || c == '$') c = '-';
    const std::string nick = file.login.nick;
    Login(nick, pw, this, [this, nick, pw, done](const ClubResult<TVyxUser>& user) {
        // Not logged in: the account window shows the nick and password of the file.
        if (!user) {
            m_user = LoginDefaults(nick, pw);
            m_user.PwC = EncodeWithKey(pw, m_installation.ClubKey, m_installation);
        }
        done(QString());
    });
}

void ClubSession::Later(std::function<void()> step) {
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void ClubSession::Logout() {
    m_ratedGameOpen = false;
    m_ratedSaved = false;
    m_user.R04 = m_user.R05 = m_user.R06 = 0;
    m_client->clearCookies();
    SetClubState(kClubOut);
}

void ClubSession::ReadGameRecord(ClubAnswer<TVyxGame> done) {
    Post(ClubRequest::ReadGameRecord, {m_user.Nick, m_user.Pw, "0"}, this, [this, done](const ClubReply& reply) {
        // The record starts from the values kept for the run; a read that is not complete changes nothing.
        if (!reply.ok) return done(ClubResult<TVyxGame>::Fail(NoAnswerFailure(reply, &kTxtNoConnectExclaim)));
        const Result<TVyxGame> game = ReadGameRecordAnswer(reply.answer, m_game);
        if (!game)
            return done(ClubResult<TVyxGame>::Fail(ClubFailureKind::NoAnswer, &kTxtNoConnectExclaim, game.error()));
        m_game = game.value();
        done(ClubResult<TVyxGame>::Ok(m_game));
    });
}

void ClubSession::StartRatedGame(ClubAnswer<> done) {
    m_ratedSaved = false;
    m_ratedGameOpen = false;
    const auto refuse = [this, done](std::string why) {
        Logout();
        done(ClubResult<>::Fail(ClubFailureKind::NoAnswer, &kTxtCouldNotConnectToServer, std::move(why)));
    };
    if (m_clubState != kClubRated)
        return done(ClubResult<>::Fail(ClubFailureKind::NotAllowed, &kTxtCouldNotConnectToServer, "not rated"));
    ReadGameRecord([this, done, refuse](const ClubResult<TVyxGame>& read) {
        if (!read) return refuse(read.failure().detail);
        // The server gets the game as lost before the first move; the program keeps the values from before.
        const TVyxGame lost = WithProvisionalLoss(m_game);
        Post(ClubRequest::SaveGameRecord, SaveGameRecordValues(m_user.Nick, m_user.Pw, lost), this,
             [this, done, refuse](const ClubReply& reply) {
                 m_ratedSaved = reply.ok && ReadStatusAnswer(reply.answer, StatusRule::OkAnywhere);
                 if (!m_ratedSaved) return refuse("the loss was not recorded");
                 m_ratedGameOpen = true;
                 done(ClubResult<>::Ok());
             });
    });
}

void ClubSession::SaveRatedResult(const TPlayerSlot& slot, std::function<bool()> repeat, ClubAnswer<> done) {
    if (m_clubState != kClubRated || !m_ratedGameOpen) {
        EndRatedGame();
        return done(ClubResult<>::Fail(ClubFailureKind::NotAllowed, nullptr, "no rated game"));
    }
    SaveRatedAttempt(WithSlotResult(m_game, slot), std::move(repeat), std::move(done));
}

void ClubSession::SaveRatedAttempt(TVyxGame result, std::function<bool()> repeat, ClubAnswer<> done) {
    Post(ClubRequest::SaveGameRecord, SaveGameRecordValues(m_user.Nick, m_user.Pw, result), this,
         [this, result, repeat, done](const ClubReply& reply) {
             const bool saved = reply.ok && ReadStatusAnswer(reply.answer, StatusRule::OkAnywhere);
             if (saved) m_game = result;
             const auto failed = [&reply] {
                 return reply.ok ? ClubResult<>::Fail(ClubFailureKind::Refused, &kTxtNoConnectExclaim, "not saved")
                                 : ClubResult<>::Fail(NoAnswerFailure(reply, &kTxtNoConnectExclaim));
             };
             // `Game` keeps its values from before the game until the result is on the server. The
             // question is asked from the event loop, outside the client's handling of the answer.
             if (!saved && m_clubState == kClubRated && repeat) {
                 return Later([this, result, repeat, done, failure = failed()] {
                     if (m_clubState == kClubRated && repeat()) return SaveRatedAttempt(result, repeat, done);
                     EndRatedGame();
                     done(failure);
                 });
             }
             EndRatedGame();
             done(saved ? ClubResult<>::Ok() : failed());
         });
}

void ClubSession::EndRatedGame() {
    m_ratedGameOpen = false;
    m_ratedSaved = false;
    if (m_clubState == kClubRated) SetClubState(kClubIn);
}

void ClubSession::EnterClubSeries(int score, std::function<bool()> repeat, ClubAnswer<ClubSeriesEntry> done) {
    EnterSeriesAttempt(score, std::move(repeat), std::move(done));
}

void ClubSession::EnterSeriesAttempt(int score, std::function<bool()> repeat, ClubAnswer<ClubSeriesEntry> done) {
    using R = ClubResult<ClubSeriesEntry>;
    TVyxRecord entry;
    entry.Nick = m_user.Nick;
    entry.City = m_user.City;
    entry.Country = m_user.Country1;
    entry.Score = score;
    entry.R07 = m_user.Sex;  // R09 and R10 keep their "#"
    Post(ClubRequest::WriteWorldEntry, WorldEntryValues(kClubSeriesList, entry), this,
         [this, score, repeat, done](const ClubReply& reply) {
             const Result<std::uint64_t> place =
                 reply.ok ? ReadNumberAnswer(reply.answer) : Result<std::uint64_t>::Fail(reply.error.toStdString());
             if (!place) {
                 const R failure = R::Fail(ClubFailureKind::NoAnswer, &kTxtUnableToWriteResult, place.error());
                 if (!repeat) return done(failure);
                 return Later([this, score, repeat, done, failure] {
                     if (repeat()) return EnterSeriesAttempt(score, repeat, done);
                     done(failure);
                 });
             }
             auto out = std::make_shared<ClubSeriesEntry>();
             out->written = true;
             out->place = static_cast<std::int64_t>(place.value());
             out->bonus = ClubBonusOfPlace(out->place);
             const auto readBalance = [this, out, done] {
                 ReadBalance(this, [out, done](const ClubResult<std::int64_t>& balance) {
                     out->balanceRead = balance.ok();
                     done(R::Ok(*out));
                 });
             };
             if (out->bonus == 0) {
                 out->credited = true;
                 return readBalance();
             }
             Post(ClubRequest::ChangeVyxs, {m_user.Nick, "0", std::to_string(out->bonus)}, this,
                  [out, readBalance](const ClubReply& credit) {
                      out->credited = credit.ok && ReadStatusAnswer(credit.answer, StatusRule::OkAnywhere);
                      readBalance();
                  });
         });
}

void ClubSession::SendGameCounters(const std::array<int, 12>& counters) {
    std::vector<std::string> values{std::to_string(kClubGameId)};
    for (int c : counters) values.push_back(std::to_string(c));
    Post(ClubRequest::SendGameCounters, values, this, [](const ClubReply&) {});
}

}  // namespace korvel
