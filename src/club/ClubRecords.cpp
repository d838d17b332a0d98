#include "club/ClubRecords.h"

#include <limits>

#include "club/AnswerReaders.h"
#include "club/WireNumbers.h"
#include "storage/Cp1251.h"

namespace korvel {
namespace {

// Reads numbered tokens (from 1) of one record into fields; the first token that does not convert stops
// the read with its reason. Missing tokens leave their fields alone.
class TokenReader {
public:
    explicit TokenReader(const Tokens& tokens) : m_tokens(tokens) {}

    bool has(std::size_t n) const { return n >= 1 && n <= m_tokens.size(); }
    const std::string& error() const { return m_error; }

    void text(std::size_t n, std::string& field) {
        if (has(n)) field = Cp1251ToUtf8(m_tokens[n - 1]);
    }
    // The token's first character; an empty token leaves the field alone.
    void firstCharacter(std::size_t n, std::string& field) {
        if (has(n) && !m_tokens[n - 1].empty()) field = Cp1251ToUtf8(m_tokens[n - 1].substr(0, 1));
    }
    template <typename Int>
    void integer(std::size_t n, Int& field) {
        if (!has(n) || !m_error.empty()) return;
        const auto value = ReadIntegerText(m_tokens[n - 1]);
        if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max()) {
            fail(n);
            return;
        }
        field = static_cast<Int>(*value);
    }
    void real(std::size_t n, double& field) {
        if (!has(n) || !m_error.empty()) return;
        const auto value = ReadNumberText(m_tokens[n - 1]);
        if (!value) {
            fail(n);
            return;
        }
        field = *value;
    }

private:
    void fail(std::size_t n) {
        m_error =
            std::string("token ") + std::to_string(n) + " (\"" + Cp1251ToUtf8(m_tokens[n - 1]) + "\") is not a number";
    }

    const Tokens& m_tokens;
    std::string m_error;
};

template <typename T>
Result<T> Refused() {
    return Result<T>::Fail("the server refused");
}

template <typename T>
Result<T> TooFewTokens(std::size_t got, std::size_t wanted) {
    return Result<T>::Fail(std::string("the answer holds ") + std::to_string(got) + " of " + std::to_string(wanted) +
                           " tokens");
}

}  // namespace

std::vector<std::string> InfoWireValues(const TInfo14& i) {
    return {i.Name1, i.Name2, i.About,    i.Telephone, i.EMailO,  i.WebSite,    i.Skype,
            i.OK,    i.VK,    i.Telegram, i.FaceBook,  i.Twitter, i.Instagramm, i.YouTube};
}

TVyxUser LoginDefaults(std::string_view nick, std::string_view pw) {
    TVyxUser u;
    u.Nick = nick;
    u.Pw = pw;
    for (std::string* text : {&u.City, &u.Country1, &u.Country2, &u.Sex, &u.EMail, &u.R01, &u.R02, &u.R03}) {
        text->assign(1, '#');
    }
    u.DateR = kUnknownDate;
    return u;
}

int ReadCreateUserAnswer(std::string_view answer, AnswerReading reading) {
    if (reading == AnswerReading::Literal) {
        if (HasMarker(answer, "is")) return 1;
        return HasMarker(answer, "ok") ? 0 : 2;
    }
    if (DataSections(answer).empty()) return 2;
    if (IsNickTaken(answer)) return 1;
    return IsSuccess(answer) ? 0 : 2;
}

Result<TVyxUser> ReadLoginAnswer(std::string_view answer, TVyxUser base, AnswerReading reading) {
    constexpr std::size_t kTokens = 12;
    if (reading == AnswerReading::Literal ? HasMarker(answer, "no") : IsRefusal(answer)) return Refused<TVyxUser>();
    const Tokens tokens = DollarSection(answer, ' ');
    if (reading == AnswerReading::Mended && tokens.size() < kTokens)
        return TooFewTokens<TVyxUser>(tokens.size(), kTokens);
    TokenReader t(tokens);
    t.text(1, base.City);
    t.text(2, base.Country1);
    t.text(3, base.Country2);
    t.firstCharacter(4, base.Sex);
    t.text(5, base.EMail);
    t.text(6, base.DateR);
    t.text(7, base.R01);
    t.text(8, base.R02);
    t.text(9, base.R03);
    t.integer(10, base.R04);
    t.integer(11, base.R05);
    t.integer(12, base.R06);
    if (!t.error().empty()) return Result<TVyxUser>::Fail(t.error());
    return Result<TVyxUser>::Ok(std::move(base));
}

Result<TInfo14> ReadInfoAnswer(std::string_view answer, AnswerReading reading) {
    constexpr std::size_t kTokens = 14;
    if (reading == AnswerReading::Literal ? HasMarker(answer, "no") : IsRefusal(answer)) return Refused<TInfo14>();
    const Tokens tokens = TildeSection(answer);
    if (reading == AnswerReading::Mended && tokens.size() < kTokens)
        return TooFewTokens<TInfo14>(tokens.size(), kTokens);
    TInfo14 info;
    TokenReader t(tokens);
    std::string* fields[] = {&info.Name1,    &info.Name2,   &info.About,      &info.Telephone, &info.EMailO,
                             &info.WebSite,  &info.Skype,   &info.OK,         &info.VK,        &info.Telegram,
                             &info.FaceBook, &info.Twitter, &info.Instagramm, &info.YouTube};
    for (std::size_t n = 1; n <= kTokens; ++n) t.text(n, *fields[n - 1]);
    return Result<TInfo14>::Ok(std::move(info));
}

Result<std::int64_t> ReadVyxsAnswer(std::string_view answer, AnswerReading reading) {
    using R = Result<std::int64_t>;
    if (reading == AnswerReading::Literal ? HasMarker(answer, "no") : IsRefusal(answer)) return Refused<std::int64_t>();
    std::string_view text = DollarSectionText(answer).value_or(std::string_view());
    if (reading == AnswerReading::Mended) text = text.substr(0, text.find('#'));
    const auto value = ReadIntegerText(text);
    if (!value) return R::Fail("the balance is not a number");
    return R::Ok(*value);
}

Result<TVyxGame> ReadGameRecordAnswer(std::string_view answer, TVyxGame base, AnswerReading reading) {
    constexpr std::size_t kTokens = 14;
    if (reading == AnswerReading::Mended && IsRefusal(answer)) return Refused<TVyxGame>();
    const Tokens tokens = DollarSection(answer, ' ');
    if (reading == AnswerReading::Mended && tokens.size() < kTokens)
        return TooFewTokens<TVyxGame>(tokens.size(), kTokens);
    base.Kon = 0;
    base.Rating = 0.0;
    base.R1 = 0;
    base.R2 = "#";
    TokenReader t(tokens);
    t.real(1, base.Rating);
    int* counters[] = {&base.Best, &base.Kon,  &base.Win,  &base.Won,  &base.Nih,  &base.Sco,
                       &base.KonL, &base.WinL, &base.WonL, &base.NihL, &base.ScoL, &base.R1};
    for (std::size_t n = 2; n <= 13; ++n) t.integer(n, *counters[n - 2]);
    t.text(14, base.R2);
    if (!t.error().empty()) return Result<TVyxGame>::Fail(t.error());
    return Result<TVyxGame>::Ok(std::move(base));
}

Result<std::array<TVyxTop10, 10>> ReadClubTopTenAnswer(std::string_view answer, AnswerReading reading) {
    using R = Result<std::array<TVyxTop10, 10>>;
    if (reading == AnswerReading::Mended && IsListRefusal(answer)) return R::Fail("the server refused");
    std::array<TVyxTop10, 10> rows{};
    const auto records = StarRecords(answer, rows.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        TokenReader t(records[i]);
        auto& row = rows[i];
        t.text(2, row.Nick);
        t.text(3, row.City);
        t.text(4, row.Country);
        t.text(5, row.Country);
        t.firstCharacter(6, row.Sex);
        t.real(7, row.Rating);
        if (!t.error().empty()) return R::Fail(t.error());
    }
    return R::Ok(rows);
}

Result<std::array<TVyxRecord, 10>> ReadWorldListAnswer(std::string_view answer, int listNumber, AnswerReading reading) {
    using R = Result<std::array<TVyxRecord, 10>>;
    if (reading == AnswerReading::Mended && IsListRefusal(answer)) return R::Fail("the server refused");
    std::array<TVyxRecord, 10> rows{};
    for (auto& row : rows) row.GID = listNumber;
    const auto records = StarRecords(answer, rows.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        TokenReader t(records[i]);
        auto& row = rows[i];
        t.integer(1, row.Place);
        t.integer(3, row.Score);
        t.text(4, row.Nick);
        t.text(5, row.Country);
        t.text(6, row.City);
        t.text(7, row.R07);
        t.text(8, row.R08);
        t.text(9, row.R09);
        t.text(10, row.R10);
        if (!t.error().empty()) return R::Fail(t.error());
    }
    return R::Ok(rows);
}

Result<TVyxStat> ReadStatsAnswer(std::string_view answer, int gid, AnswerReading reading) {
    using R = Result<TVyxStat>;
    TVyxStat stat;
    stat.GID = gid;
    const auto records = StarRecords(answer, 1);
    if (reading == AnswerReading::Mended && (IsListRefusal(answer) || records.empty())) return Refused<TVyxStat>();
    if (records.empty()) return R::Ok(stat);
    TokenReader t(records.front());
    t.integer(1, stat.Stat1);
    t.integer(2, stat.Stat2);
    t.integer(3, stat.Stat3);
    t.text(4, stat.Stat4);
    for (std::size_t k = 0; k < stat.StatX.size(); ++k) t.integer(5 + k, stat.StatX[k]);
    t.integer(17, stat.StatY);
    t.text(18, stat.StatZ);
    if (!t.error().empty()) return R::Fail(t.error());
    return R::Ok(stat);
}

TourParticipantRead ReadTourParticipantAnswer(std::string_view answer, TVyxTour base, AnswerReading reading) {
    TourParticipantRead read;
    read.record = base;
    const bool marked = answer.find('$') != std::string_view::npos && answer.find('*') != std::string_view::npos;
    if (!marked || (reading == AnswerReading::Mended && IsListRefusal(answer))) return read;
    const auto records = StarRecords(answer, 1);
    if (records.empty()) return read;
    TokenReader t(records.front());
    t.text(1, base.Date1);
    t.real(2, base.Rating);
    t.integer(3, base.Sessions);
    t.text(4, base.Date2);
    t.integer(5, base.R13);
    t.integer(6, base.R14);
    t.text(7, base.R15);
    if (!t.error().empty()) return read;
    read.code = 0;
    read.record = std::move(base);
    return read;
}

TourTablesRead ReadTourTablesAnswer(std::string_view answer, int gid, AnswerReading reading) {
    TourTablesRead read;
    for (auto& table : read.tables) table.GID = gid;
    if (reading == AnswerReading::Mended && IsListRefusal(answer)) {
        read.error = "the server refused";
        return read;
    }
    const auto records = StarRecords(answer, read.tables.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        TokenReader t(records[i]);
        TVyxTable table = read.tables[i];
        t.text(2, table.Nick);
        t.real(3, table.Rating);
        t.text(4, table.Ip);
        t.integer(5, table.Port);
        if (!t.error().empty()) {
            read.error = t.error();
            return read;
        }
        read.tables[i] = std::move(table);
    }
    return read;
}

Result<std::array<TVyxTour, 10>> ReadTourTopTenAnswer(std::string_view answer, int gid, AnswerReading reading) {
    using R = Result<std::array<TVyxTour, 10>>;
    if (reading == AnswerReading::Mended && IsListRefusal(answer)) return R::Fail("the server refused");
    TVyxTour empty;
    empty.GID = gid;
    for (std::string* text : {&empty.Nick, &empty.Country, &empty.City, &empty.Sex, &empty.Email, &empty.Key,
                              &empty.Date1, &empty.Date2, &empty.R15}) {
        text->assign(1, '#');
    }
    empty.Rating = 0.0;
    std::array<TVyxTour, 10> rows;
    rows.fill(empty);
    const auto records = StarRecords(answer, rows.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        TokenReader t(records[i]);
        auto& row = rows[i];
        t.integer(1, row.Place);
        t.text(2, row.Nick);
        t.text(3, row.Country);
        t.text(4, row.City);
        t.firstCharacter(5, row.Sex);
        t.real(6, row.Rating);
        t.integer(7, row.Sessions);
        if (!t.error().empty()) return R::Fail(t.error());
    }
    return R::Ok(rows);
}

Result<std::uint64_t> ReadNumberAnswer(std::string_view answer) {
    const auto n = LastDollarNumber(answer);
    if (!n) return Result<std::uint64_t>::Fail("the answer holds no number");
    return Result<std::uint64_t>::Ok(*n);
}

Result<std::uint64_t> ReadTourPlaceAnswer(std::string_view answer) {
    const auto n = LastDollarNumberOfAny(answer);
    if (!n) return Result<std::uint64_t>::Fail("the answer holds no number");
    return Result<std::uint64_t>::Ok(*n);
}

bool ReadStatusAnswer(std::string_view answer, StatusRule rule, AnswerReading reading) {
    if (reading == AnswerReading::Mended) return IsSuccess(answer, rule == StatusRule::PhotoOk ? "Ok" : "ok");
    switch (rule) {
        case StatusRule::OkAnywhere: return HasMarker(answer, "ok");
        case StatusRule::LastDollarOk: return LastDollarOk(answer);
        case StatusRule::PhotoOk: return HasMarker(answer, "Ok");
    }
    return false;
}

}  // namespace korvel
