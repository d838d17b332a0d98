#include "game/LocalTournament.h"

#include "storage/Cp1251.h"
#include "storage/FileIO.h"
#include "storage/TextLines.h"

namespace korvel {

namespace {

// The first `count` characters of a UTF-8 text.
std::string CutCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return std::string(text.substr(0, i));
}

// A typed password as the slot holds it: padded with spaces to 5 characters. A longer text is not cut, so
// it never matches.
std::string PaddedPassword(std::string_view typed) {
    std::string bytes = Utf8ToCp1251(typed);
    if (bytes.size() < static_cast<std::size_t>(kPasswordWidth)) bytes.resize(kPasswordWidth, ' ');
    return Cp1251ToUtf8(bytes);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A finished game in the member's own record: counters, series counters, scores and both ratings.
void CountGame(TPlayerSlot& p, int result) {
    const bool lost = result == ResultLost, won = result == ResultWon;
    p.Games += 1;
    p.SeriesGames += 1;
    if (lost) {
        p.Losses += 1;
        p.SeriesLosses += 1;
        p.Score -= 1;
        p.SeriesScore -= 1;
    } else if (won) {
        p.Wins += 1;
        p.SeriesWins += 1;
        p.Score += 1;
        p.SeriesScore += 1;
    } else {
        p.Draws += 1;
        p.SeriesDraws += 1;
    }
    const double own = lost ? 0.0 : won ? 1.0 : 0.5;
    const int rating = p.Rating, computer = p.ComputerRating;
    p.Rating = EloRating(rating, computer, own);
    p.ComputerRating = EloRating(computer, rating, 1.0 - own);
    p.RefreshTexts();
}

}  // namespace

bool IsLocalTournamentGame(const GameState& s) { return !s.NetGame && s.GameSlot >= 1 && s.GameSlot <= kNewMemberSlot; }

GameCounters GameStatisticsCounters(const GameState& s) {
    GameCounters c{};
    if (!s.NetGame) {
        c[0] = 1;
        c[1] = c[4] = s.GameResult == ResultWon ? 1 : 0;
        c[2] = c[5] = s.GameResult == ResultLost ? 1 : 0;
        c[3] = s.GameResult == ResultDraw || s.GameResult == ResultRepetition ? 1 : 0;
    }
    c[6] = s.NetGame && s.NetRole == 1 ? 1 : 0;
    return c;
}

LocalTournament::LocalTournament(std::filesystem::path membersFile, InstallationSettings settings)
    : m_path(std::move(membersFile)), m_settings(std::move(settings)), m_write(WriteFileAtomically) {
    m_club = DeliveredLocalClub(m_settings.InstallationLabel);
}

Result<> LocalTournament::Load() {
    auto club = ReadMembersFile(m_path, m_settings);
    if (!club) return Result<>::FailWith(club);
    m_club = std::move(*club);
    m_loaded = true;
    return Result<>::Ok();
}

void LocalTournament::Adopt(LocalClub club, InstallationSettings settings) {
    m_club = std::move(club);
    m_settings = std::move(settings);
    m_loaded = true;
}

bool LocalTournament::IsMember(int index) const {
    return index >= 1 && index <= kMemberCount && !slot(index).IsEmpty();
}

MemberEntry LocalTournament::ConfirmMember(GameSetup& setup, std::string_view name, std::string_view password,
                                           std::string_view again, const std::string& computerName) {
    if (IsBlank(name)) return MemberEntry::EmptyName;
    const int index = setup.GameSlot;
    if (index >= 1 && index <= kMemberCount) {
        if (PaddedPassword(password) != slot(index).Password) return MemberEntry::WrongPassword;
    } else if (index == kNewMemberSlot) {
        if (password != again) return MemberEntry::PasswordsDiffer;
        TPlayerSlot fresh;
        fresh.Name = CutCharacters(name, kNameWidth);
        fresh.SetPassword(password, m_settings);
        fresh.RefreshTexts();
        m_club.Slots[kScratchSlot] = fresh;
    }
    setup.OpponentName = computerName;
    setup.OwnName = CutCharacters(name, kNameWidth);
    return MemberEntry::Accepted;
}

void LocalTournament::PrepareStart(GameState& s) {
    const int index = s.GameSlot;
    if (index == kNewMemberSlot) {
        s.FirstSide = 1;
        TPlayerSlot& p = m_club.Slots[kScratchSlot];
        p.Rating = p.ComputerRating = kStartRating;
        p.RefreshTexts();
    } else if ((index >= 1 && index <= kMemberCount) || index == kClubAccountSlot) {
        s.FirstSide = slot(index).Games % 2 + 1;
    }
}

TournamentFinish LocalTournament::FinishGame(GameState& s) {
    TournamentFinish out;
    out.counters = GameStatisticsCounters(s);
    out.tableRating = s.NetGame && s.GameSlot == kOnlineTournamentSlot;
    const int result = s.GameResult == ResultRepetition ? ResultDraw : s.GameResult;
    const bool local = IsLocalTournamentGame(s);
    int seriesScore = 0;
    if (local || s.GameSlot == kClubAccountSlot) {
        TPlayerSlot& player = m_club.Slots[static_cast<std::size_t>(s.GameSlot)];
        CountGame(player, result);
        out.recorded = true;
        out.ratedSlot = s.GameSlot;
        out.seriesComplete = player.SeriesGames >= kSeriesLength;
        seriesScore = player.SeriesScore;
        out.topTenScore = seriesScore;
    }
    if (local) {
        if (TakeOutMember(m_club, s.GameSlot)) s.GameSlot = kNewMemberSlot;
        TPlayerSlot& player = m_club.Slots[kScratchSlot];
        if (player.SeriesGames >= kSeriesLength) {
            const LocalTopTenOutcome topTen = EnterLocalTopTen(m_club);
            out.topTenAnswer = topTen.answer;
            out.topTenPlace = topTen.place;
            out.topTenScore = topTen.score;
            player.ResetSeries();
        }
        InsertMember(m_club);
        if (const auto written = Save(); !written) {
            out.writeError = written.error();
            out.writeProblem = written.problem();
        }
    }
    if (s.NetGame && s.GameSlot != kSingleGameSlot && s.GameSlot != kOnlineTournamentSlot) out.netResult = result;
    if (!s.NetGame && s.GameSlot < kSingleGameSlot && out.seriesComplete)
        out.worldSubmission = WorldSubmission{seriesScore, -1};
    if (!s.NetGame && s.GameSlot == kClubAccountSlot && out.seriesComplete) out.clubSeriesScore = out.topTenScore;
    return out;
}

LeaveOwes LocalTournament::LeavePenalty(GameState& s) {
    LeaveOwes out;
    if (s.GameResult != ResultRunning) return out;
    if (!s.NetGame && s.GameSlot >= 1 && s.GameSlot <= kMemberCount) {
        TakeOutMember(m_club, s.GameSlot);
        s.GameSlot = kNewMemberSlot;
        out.written = Save();
        return out;
    }
    if (s.NetGame && s.GameSlot != kSingleGameSlot && s.GameSlot != kOnlineTournamentSlot) out.netResult = ResultLost;
    return out;
}

Result<> LocalTournament::Save() { return m_write(m_path, FormatMembersFile(m_club)); }

}  // namespace korvel
