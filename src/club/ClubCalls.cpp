// The club session's requests: each builds its values from the catalogue's layout, reads the answer
// with the club library's reader and hands back the value or what the player is told.

#include <QDate>

#include "club/ChatText.h"
#include "club/ClubRating.h"
#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/TextChecks.h"
#include "club/WireNumbers.h"

namespace korvel {

ClubFailure NoAnswerFailure(const ClubReply& reply, const TLangText* told) {
    return ClubFailure{ClubFailureKind::NoAnswer, told,
                       reply.error.isEmpty() ? std::string("no answer") : reply.error.toStdString()};
}

namespace {

std::string Gid() { return std::to_string(kClubGameId); }

// A reader's result as the call's result: an answer the reader refuses counts as no answer.
template <typename T>
ClubResult<T> FromRead(const ClubReply& reply, const TLangText* told, const Result<T>& read) {
    if (!reply.ok) return ClubResult<T>::Fail(NoAnswerFailure(reply, told));
    if (!read) return ClubResult<T>::Fail(ClubFailureKind::Unreadable, told, read.error());
    return ClubResult<T>::Ok(read.value());
}

// A request that only reports success: no answer, or the club's "no" (refused).
ClubResult<> FromStatus(const ClubReply& reply, StatusRule rule, const TLangText* told) {
    if (!reply.ok) return ClubResult<>::Fail(NoAnswerFailure(reply, told));
    if (!ReadStatusAnswer(reply.answer, rule)) return ClubResult<>::Fail(ClubFailureKind::Refused, told, "refused");
    return ClubResult<>::Ok();
}

// The answer of a call nobody waits for.
template <typename T>
void Tell(const ClubAnswer<T>& done, const ClubResult<T>& result) {
    if (done) done(result);
}

}  // namespace

void ClubSession::Post(ClubRequest request, const std::vector<std::string>& values, QObject* context,
                       ClubCallback done) {
    // Without a window to answer, the session itself is the context: the answer comes while it lives.
    m_client->post(m_catalogue.layout(request), values, context ? context : this, std::move(done));
}

// ---- The account ----

void ClubSession::Login(const std::string& nick, const std::string& pw, QObject* context, ClubAnswer<TVyxUser> done) {
    Post(ClubRequest::LoginUser, {nick, pw, "0"}, context, [this, nick, pw, done](const ClubReply& reply) {
        const auto read =
            reply.ok ? ReadLoginAnswer(reply.answer, LoginDefaults(nick, pw)) : Result<TVyxUser>::Fail("no answer");
        const auto user = FromRead(reply, &kTxtLoginFailed, read);
        if (user) {
            m_user = user.value();
            m_user.PwC = EncodeWithKey(pw, m_installation.ClubKey, m_installation);
            m_balanceRead = true;
            SetClubState(kClubIn);
        }
        done(user);
    });
}

void ClubSession::CreateAccount(QObject* context, ClubAnswer<> done) {
    TVyxUser& u = m_user;
    // Fixed, not the locale's short format: a date with spaces or slashes would break every later login.
    u.DateR = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    u.R01 = u.R02 = u.R03 = "xxx";
    u.R04 = u.R05 = u.R06 = 0;
    Post(ClubRequest::CreateUser,
         {u.Nick, u.Pw, u.City, u.Country1, u.Country2, u.Sex, u.EMail, u.DateR, u.R01, u.R02, u.R03, "0", "0", "0"},
         context, [this, context, done](const ClubReply& reply) {
             const int created = reply.ok ? ReadCreateUserAnswer(reply.answer) : 2;
             if (created != 0) {
                 m_user.DateR = std::string(kUnknownDate);
                 if (created == 1) return done(ClubResult<>::Fail(ClubFailureKind::Refused, &kTxtNickTaken, "taken"));
                 return done(
                     reply.ok ? ClubResult<>::Fail(ClubFailureKind::Refused, &kTxtCouldNotCreateAccount, "not created")
                              : ClubResult<>::Fail(NoAnswerFailure(reply, &kTxtCouldNotCreateAccount)));
             }
             // The account exists: it counts as logged in even when the login's answer is lost.
             SetClubState(kClubIn);
             m_user.PwC = EncodeWithKey(m_user.Pw, m_installation.ClubKey, m_installation);
             m_balanceRead = true;
             Login(m_user.Nick, m_user.Pw, context, [done](const ClubResult<TVyxUser>&) { done(ClubResult<>::Ok()); });
         });
}

void ClubSession::ReadOwnRecord(QObject* context, ClubAnswer<TVyxGame> done) {
    // Only an account that has played a rated game has a place among the members (the club's count would
    // put one without games first).
    Post(ClubRequest::ReadGameRecord, {m_user.Nick, m_user.Pw, "0"}, context,
         [this, context, done](const ClubReply& reply) {
             const auto read = reply.ok ? ReadGameRecordAnswer(reply.answer, m_game) : Result<TVyxGame>::Fail("");
             const auto record = FromRead(reply, &kTxtNoConnect, read);
             // A record that could not be read leaves the one kept for the run.
             if (!record) return done(record);
             m_game = record.value();
             if (m_game.Kon <= 0) {
                 m_game.Place = 0;
                 return done(ClubResult<TVyxGame>::Ok(m_game));
             }
             Post(ClubRequest::ReadPlaceOfRating, {WireFloat(m_game.Rating)}, context,
                  [this, done](const ClubReply& place) {
                      const auto n = place.ok ? ReadNumberAnswer(place.answer) : Result<std::uint64_t>::Fail("");
                      m_game.Place = n ? static_cast<int>(n.value()) : -1;
                      done(ClubResult<TVyxGame>::Ok(m_game));
                  });
         });
}

void ClubSession::ReadMemberCount(QObject* context, ClubAnswer<std::int64_t> done) {
    Post(ClubRequest::ReadMemberCount, {"0"}, context, [done](const ClubReply& reply) {
        const auto n = reply.ok ? ReadNumberAnswer(reply.answer) : Result<std::uint64_t>::Fail("");
        const auto count = FromRead(reply, &kTxtNoConnect, n);
        done(count ? ClubResult<std::int64_t>::Ok(static_cast<std::int64_t>(count.value()))
                   : ClubResult<std::int64_t>::FailWith(count));
    });
}

void ClubSession::ReadClubTopTen(QObject* context, ClubAnswer<std::array<TVyxTop10, 10>> done) {
    Post(ClubRequest::ReadClubTopTen, {"0"}, context, [done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadClubTopTenAnswer(reply.answer) : Result<std::array<TVyxTop10, 10>>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::ReadProfile(const std::string& nick, QObject* context, ClubAnswer<TInfo14> done) {
    Post(ClubRequest::ReadInfo, {nick, "0"}, context, [this, nick, done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadInfoAnswer(reply.answer) : Result<TInfo14>::Fail("");
        const auto info = FromRead(reply, &kTxtNoConnect, read);
        if (info && m_clubState != kClubOut && nick == m_user.Nick) m_user.Info = info.value();
        done(info);
    });
}

void ClubSession::SaveProfile(const TInfo14& info, QObject* context, ClubAnswer<TInfo14> done) {
    const std::string nick = m_user.Nick;
    Post(ClubRequest::SaveInfo, SaveInfoValues(nick, info), context,
         [this, nick, context, done](const ClubReply& reply) {
             const auto saved = FromStatus(reply, StatusRule::OkAnywhere, &kTxtNoConnectExclaim);
             if (!saved) return done(ClubResult<TInfo14>::FailWith(saved));
             // What the club keeps now; when it cannot be read back the profile shown stays.
             ReadProfile(nick, context,
                         [this, done](const ClubResult<TInfo14>&) { done(ClubResult<TInfo14>::Ok(m_user.Info)); });
         });
}

void ClubSession::FetchPhoto(const std::string& nick, QObject* context, ClubAnswer<std::string> done) {
    const QUrl url = photoUrl(nick);
    if (url.isEmpty()) return done(ClubResult<std::string>::Fail(ClubFailureKind::NotAllowed, nullptr, "no address"));
    m_client->get(url, context ? context : this, [done](const ClubReply& reply) {
        if (!reply.ok) return done(ClubResult<std::string>::Fail(NoAnswerFailure(reply, nullptr)));
        done(ClubResult<std::string>::Ok(reply.answer));
    });
}

void ClubSession::UploadPhoto(const QString& fileName, const QByteArray& jpeg, QObject* context, ClubAnswer<> done) {
    m_client->upload(fileName, jpeg, context ? context : this, [done](const ClubReply& reply) {
        done(FromStatus(reply, StatusRule::PhotoOk, &kTxtFailedToUploadPhoto));
    });
}

// ---- The currency ----

std::optional<std::int64_t> ClubSession::Balance() const {
    if (m_clubState == kClubOut || !m_balanceRead) return std::nullopt;
    return m_user.R04;
}

void ClubSession::ReadBalance(QObject* context, ClubAnswer<std::int64_t> done) {
    Post(ClubRequest::ReadVyxs, {m_user.Nick, "0"}, context, [this, done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadVyxsAnswer(reply.answer) : Result<std::int64_t>::Fail("");
        const auto balance = FromRead(reply, &kTxtNoConnectExclaim, read);
        m_balanceRead = balance.ok();
        if (balance) m_user.R04 = balance.value();
        Tell(done, balance);
    });
}

const TLangText* ClubSession::TransferRefusal(int amount, const std::string& to) const {
    const auto funds = Balance();
    if (!funds || *funds < amount) return &kTxtNotEnoughVyxs;
    if (amount <= 0) return &kTxtEmptyTransfer;
    // A nick the club could not hold is not sent at all.
    if (ValidateAccountText(to, AccountTextKind::Nick) != 3 || to == m_user.Nick) return &kTxtNoMemberWithNick;
    return nullptr;
}

void ClubSession::Transfer(const std::string& to, int amount, QObject* context, ClubAnswer<> done) {
    using R = ClubResult<>;
    if (const TLangText* refusal = TransferRefusal(amount, to))
        return done(R::Fail(ClubFailureKind::NotAllowed, refusal, "not sent"));
    // Whatever happens, the balance shown at the end is the one the club holds then.
    const auto finish = [this, context, done](R result) {
        ReadBalance(context, [done, result](const ClubResult<std::int64_t>&) { done(result); });
    };
    ReadBalance(context, [this, to, amount, context, done, finish](const ClubResult<std::int64_t>& balance) {
        if (!balance) return done(R::FailWith(balance));
        if (balance.value() < amount) return done(R::Fail(ClubFailureKind::NotAllowed, &kTxtNotEnoughVyxs, "funds"));
        Post(ClubRequest::ChangeVyxs, {to, "0", std::to_string(amount)}, context,
             [this, amount, context, finish](const ClubReply& reply) {
                 const auto credited = FromStatus(reply, StatusRule::OkAnywhere, &kTxtNoMemberWithNick);
                 if (!credited) return finish(credited);
                 const std::string debit = std::to_string(-static_cast<long long>(amount));
                 Post(ClubRequest::ChangeVyxs, {m_user.Nick, "0", debit}, context, [finish](const ClubReply& own) {
                     finish(FromStatus(own, StatusRule::OkAnywhere, &kTxtNoConnectExclaim));
                 });
             });
    });
}

// ---- The world lists and the chat ----

void ClubSession::ReadWorldList(int list, QObject* context, ClubAnswer<std::array<TVyxRecord, 10>> done) {
    Post(ClubRequest::ReadWorldTopTen, {std::to_string(list)}, context, [list, done](const ClubReply& reply) {
        const auto read =
            reply.ok ? ReadWorldListAnswer(reply.answer, list) : Result<std::array<TVyxRecord, 10>>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::ReadWorldCount(int list, QObject* context, ClubAnswer<std::uint64_t> done) {
    Post(ClubRequest::ReadWorldCount, {std::to_string(list)}, context, [done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadNumberAnswer(reply.answer) : Result<std::uint64_t>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::ReadWorldOwn(int list, const std::string& nick, const std::string& city, QObject* context,
                               ClubAnswer<std::array<TVyxRecord, 10>> done) {
    Post(ClubRequest::ReadWorldOwn, {std::to_string(list), nick, city}, context, [list, done](const ClubReply& reply) {
        const auto read =
            reply.ok ? ReadWorldListAnswer(reply.answer, list) : Result<std::array<TVyxRecord, 10>>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::WriteWorldEntry(int list, const TVyxRecord& entry, QObject* context, ClubAnswer<std::uint64_t> done) {
    Post(ClubRequest::WriteWorldEntry, WorldEntryValues(list, entry), context, [done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadNumberAnswer(reply.answer) : Result<std::uint64_t>::Fail("");
        // A place is 1 or more; anything else is no place.
        if (read && read.value() < 1)
            return done(ClubResult<std::uint64_t>::Fail(ClubFailureKind::Refused, &kTxtUnableToWriteResult, "place 0"));
        done(FromRead(reply, &kTxtUnableToWriteResult, read));
    });
}

void ClubSession::PostChat(const TVyxRecord& message, QObject* context, ClubAnswer<> done) {
    // The newest number first; the club numbers the message itself in the end.
    ReadWorldList(
        kChatListNumber, context, [this, message, context, done](const ClubResult<std::array<TVyxRecord, 10>>& board) {
            if (!board)
                return done(ClubResult<>::Fail(board.failure().kind, &kTxtUnableToSendMessage, board.failure().detail));
            TVyxRecord numbered = message;
            numbered.Score = NextChatNumber(board.value().front());
            Post(ClubRequest::WriteWorldEntry, WorldEntryValues(kChatListNumber, numbered), context,
                 [done](const ClubReply& written) {
                     const auto place = written.ok ? ReadNumberAnswer(written.answer) : Result<std::uint64_t>::Fail("");
                     const auto sent = FromRead(written, &kTxtUnableToSendMessage, place);
                     done(sent ? ClubResult<>::Ok() : ClubResult<>::FailWith(sent));
                 });
        });
}

// ---- The statistics ----

void ClubSession::ReadStats(QObject* context, ClubAnswer<TVyxStat> done) {
    Post(ClubRequest::ReadStats, {Gid()}, context, [done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadStatsAnswer(reply.answer, kClubGameId) : Result<TVyxStat>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::SendLike(const std::string& nick, QObject* context, ClubAnswer<> done) {
    Post(ClubRequest::SendLike, {Gid(), "1", nick}, context, [done](const ClubReply& reply) {
        if (!reply.ok) return done(ClubResult<>::Fail(NoAnswerFailure(reply, &kTxtCouldNotConnectToServer)));
        // The club refused the nick: the window asks for another.
        done(FromStatus(reply, StatusRule::LastDollarOk, nullptr));
    });
}

// ---- The online tournament ----

void ClubSession::ReadTourParticipant(const TVyxTour& identity, QObject* context, ClubAnswer<TVyxTour> done) {
    Post(ClubRequest::ReadTourParticipant, {Gid(), identity.Nick, identity.Key}, context,
         [identity, done](const ClubReply& reply) {
             if (!reply.ok) return done(ClubResult<TVyxTour>::Fail(NoAnswerFailure(reply, &kTxtNoConnect)));
             const TourParticipantRead read = ReadTourParticipantAnswer(reply.answer, identity);
             if (read.code != 0) return done(ClubResult<TVyxTour>::Fail(ClubFailureKind::Refused, nullptr, "unknown"));
             TVyxTour record = read.record;
             record.GID = kClubGameId;
             done(ClubResult<TVyxTour>::Ok(record));
         });
}

void ClubSession::CreateTourParticipant(const TVyxTour& participant, QObject* context, ClubAnswer<> done) {
    Post(ClubRequest::CreateTourParticipant, TourParticipantValues(kClubGameId, participant), context,
         [done](const ClubReply& reply) { done(FromStatus(reply, StatusRule::LastDollarOk, nullptr)); });
}

void ClubSession::StoreTourRating(const TVyxTour& record, QObject* context, ClubAnswer<> done) {
    Post(ClubRequest::UpdateTourRating, TourRatingValues(kClubGameId, record), context,
         [done](const ClubReply& reply) { Tell(done, FromStatus(reply, StatusRule::LastDollarOk, nullptr)); });
}

void ClubSession::ReadTourTables(QObject* context, ClubAnswer<TourTablesRead> done) {
    Post(ClubRequest::ReadTourTables, {Gid()}, context, [done](const ClubReply& reply) {
        if (!reply.ok) return done(ClubResult<TourTablesRead>::Fail(NoAnswerFailure(reply, &kTxtNoConnect)));
        done(ClubResult<TourTablesRead>::Ok(ReadTourTablesAnswer(reply.answer, kClubGameId)));
    });
}

void ClubSession::OpenTourTable(const TVyxTable& table, QObject* context, ClubAnswer<> done) {
    Post(ClubRequest::CreateTourTable, TourTableValues(kClubGameId, table), context, [done](const ClubReply& reply) {
        done(FromStatus(reply, StatusRule::LastDollarOk, &kTxtCouldNotCreateTable));
    });
}

void ClubSession::RemoveTourTable(const std::string& nick, const std::string& key, QObject* context,
                                  ClubAnswer<> done) {
    Post(ClubRequest::RemoveTourTable, {Gid(), nick, key}, context,
         [done](const ClubReply& reply) { Tell(done, FromStatus(reply, StatusRule::LastDollarOk, nullptr)); });
}

void ClubSession::ReadTourPlace(const std::string& nick, const std::string& key, QObject* context,
                                ClubAnswer<std::uint64_t> done) {
    Post(ClubRequest::ReadTourPlace, {Gid(), nick, key}, context, [done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadTourPlaceAnswer(reply.answer) : Result<std::uint64_t>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::ReadTourTopTen(QObject* context, ClubAnswer<std::array<TVyxTour, 10>> done) {
    Post(ClubRequest::ReadTourTopTen, {Gid()}, context, [done](const ClubReply& reply) {
        const auto read =
            reply.ok ? ReadTourTopTenAnswer(reply.answer, kClubGameId) : Result<std::array<TVyxTour, 10>>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

void ClubSession::ReadTourPlayerCount(QObject* context, ClubAnswer<std::uint64_t> done) {
    Post(ClubRequest::ReadTourPlayerCount, {Gid()}, context, [done](const ClubReply& reply) {
        const auto read = reply.ok ? ReadNumberAnswer(reply.answer) : Result<std::uint64_t>::Fail("");
        done(FromRead(reply, &kTxtNoConnect, read));
    });
}

}  // namespace korvel
