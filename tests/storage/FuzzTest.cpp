// Random and mutated input for every reader: none may crash, and whatever a reader accepts must come back
// the same after writing and reading again. Seeded, so a failure repeats.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "storage/Configuration.h"
#include "storage/Cp1251.h"
#include "storage/DataFileSeal.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/NetHistory.h"
#include "storage/Pdn.h"
#include "storage/PdnReplay.h"
#include "storage/SavedGame.h"
#include "storage/TextCoder.h"

namespace korvel {
namespace {

const InstallationSettings kSettings = DefaultInstallationSettings();
constexpr int kCases = 3000;

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_rng(seed) {}

    // Either random bytes, or a valid sample with a few bytes replaced, inserted or removed, or cut short.
    std::string Next(const std::vector<std::string>& samples) {
        if (m_rng() % 4 == 0) return RandomBytes(m_rng() % 400);
        std::string s = samples[m_rng() % samples.size()];
        const int edits = 1 + static_cast<int>(m_rng() % 6);
        for (int i = 0; i < edits && !s.empty(); ++i) {
            const std::size_t at = m_rng() % s.size();
            switch (m_rng() % 5) {
                case 0: s[at] = InterestingByte(); break;
                case 1: s.insert(at, 1, InterestingByte()); break;
                case 2: s.erase(at, 1 + m_rng() % 3); break;
                case 3: s.resize(at); break;
                default: s.insert(at, std::string(m_rng() % 200, InterestingByte())); break;
            }
        }
        return s;
    }

private:
    char InterestingByte() {
        static const char kBytes[] = {'\n', '\r', '#', ' ', '-', '0',    '1',    '4',
                                      '9',  'R',  'L', 'M', 'W', '\xE8', '\xEB', '\0'};
        if (m_rng() % 3 == 0) return static_cast<char>(m_rng() % 256);
        return kBytes[m_rng() % sizeof kBytes];
    }
    std::string RandomBytes(std::size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) c = InterestingByte();
        return s;
    }
    std::mt19937 m_rng;
};

std::vector<std::string> MembersSamples() {
    LocalClub club = DeliveredLocalClub("STD");
    club.Slots[1].Name = "Анна";
    club.Slots[1].SetPassword("abc", kSettings);
    club.Slots[1].Games = 17;
    club.Slots[1].Score = -3;
    club.Slots[1].RefreshTexts();
    return {FormatMembersFile(DeliveredLocalClub("STD")), FormatMembersFile(club)};
}

std::vector<std::string> NetSamples() {
    NetHistory h = DeliveredNetHistory("STD");
    RecordNetResult(h, "Ann", "Пётр", 2, "01.01.2025");
    RecordNetResult(h, "Ann", "Bob", 1, "02.01.2025");
    return {FormatNetHistory(DeliveredNetHistory("STD")), FormatNetHistory(h)};
}

TEST(Fuzz, Configuration) {
    Configuration changed = DefaultConfiguration(kSettings);
    changed.PlayerName = "Игрок";
    changed.TopTenSex = std::string("W");
    changed.Language = 3;
    const std::vector<std::string> samples = {FormatConfiguration(DefaultConfiguration(kSettings)),
                                              FormatConfiguration(changed)};
    Mutator mutate(1);
    for (int i = 0; i < kCases; ++i) {
        const std::string input = mutate.Next(samples);
        const Configuration once =
            ParseConfiguration(FormatConfiguration(ParseConfiguration(input, kSettings)), kSettings);
        ASSERT_EQ(ParseConfiguration(FormatConfiguration(once), kSettings), once) << "case " << i;
        Configuration withDirectory = once;
        ApplyEndpointDirectory(withDirectory, input);
    }
}

TEST(Fuzz, SavedGame) {
    Board board;
    SetInitialPosition(board);
    const std::vector<std::string> samples = {FormatSavedGame(board, 1), FormatSavedGame(board, 2)};
    Mutator mutate(2);
    int accepted = 0;
    for (int i = 0; i < kCases; ++i) {
        const auto read = ParseSavedGame(mutate.Next(samples));
        if (!read) {
            ASSERT_FALSE(read.error().empty());
            continue;
        }
        ++accepted;
        const auto again = ParseSavedGame(FormatSavedGame(read->board, read->FirstSide));
        ASSERT_TRUE(again.ok()) << "case " << i;
        ASSERT_EQ(again->board, read->board);
        ASSERT_EQ(again->FirstSide, read->FirstSide);
    }
    EXPECT_GT(accepted, 0);
}

TEST(Fuzz, MembersFile) {
    const auto samples = MembersSamples();
    Mutator mutate(3);
    for (int i = 0; i < kCases; ++i) {
        const std::string input = mutate.Next(samples);
        (void)VerifyMembersText(input);
        const auto read = ParseMembersFile(input, kSettings);
        if (!read) {
            ASSERT_FALSE(read.error().empty());
            continue;
        }
        const std::string written = FormatMembersFile(*read);
        const auto again = ParseMembersFile(written, kSettings);
        ASSERT_TRUE(again.ok()) << "case " << i << ": " << again.error();
        ASSERT_EQ(FormatMembersFile(*again), written) << "case " << i;
        if (IsIdentificationLine(read->IdentificationLine, "clb") && read->IdentificationLine.size() >= 17) {
            ASSERT_TRUE(VerifyMembersText(written).ok()) << "case " << i;
        }
    }
}

TEST(Fuzz, NetHistory) {
    const auto samples = NetSamples();
    Mutator mutate(4);
    for (int i = 0; i < kCases; ++i) {
        const std::string input = mutate.Next(samples);
        (void)VerifyNetText(input);
        auto read = ParseNetHistory(input);
        if (!read) {
            ASSERT_FALSE(read.error().empty());
            continue;
        }
        RecordNetResult(*read, "Ann", "Bob", 3, "03.01.2025");
        const std::string written = FormatNetHistory(*read);
        const auto again = ParseNetHistory(written);
        ASSERT_TRUE(again.ok()) << "case " << i << ": " << again.error();
        ASSERT_EQ(FormatNetHistory(*again), written) << "case " << i;
    }
}

TEST(Fuzz, InstallationSettings) {
    const std::vector<std::string> samples = {FormatInstallationSettings(kSettings)};
    Mutator mutate(5);
    for (int i = 0; i < kCases; ++i) {
        const SettingsRead read = ParseInstallationSettings(mutate.Next(samples));
        const std::string written = FormatInstallationSettings(read.settings);
        const SettingsRead again = ParseInstallationSettings(written);
        ASSERT_TRUE(again.problems.empty()) << "case " << i << ": " << again.problems.front();
        ASSERT_EQ(FormatInstallationSettings(again.settings), written) << "case " << i;
    }
}

TEST(Fuzz, CoderCodecAndEndpointLookup) {
    Mutator mutate(6);
    const std::vector<std::string> samples = {EncodeText("http://127.0.0.1:8424/club", 1, kSettings.Cipher),
                                              "WTGamesPatt=abc#StatPath=def#"};
    for (int i = 0; i < kCases; ++i) {
        const std::string input = mutate.Next(samples);
        (void)DecodeText(input, 77, kSettings.Cipher);
        (void)ReadEndpoint(input, "StatPath");
        ASSERT_EQ(Utf8ToCp1251(Cp1251ToUtf8(input)), input);
        (void)Cp1251ToUtf8(Utf8ToCp1251(input));
    }
}

TEST(Fuzz, Pdn) {
    const std::vector<std::string> samples = {
        "[Event \"Club\"]\n[White \"Иван\"]\n[Result \"1-0\"]\n\n1. c3-d4 {a comment} f6-g5 (2... h6-g5 $1) 2. e3-f4 "
        "g5:e3:c5 3. b2-c3 1-0\n",
        "[SetUp \"1\"]\n[FEN \"B:Wc3,Ka1:Bd4,h8\"]\n1... d4:b2 2. a1:g7 *\n%escaped\n1. c3-b4 ; note\n b6-a5 0-1"};
    Mutator mutate(7);
    int replayed = 0;
    for (int i = 0; i < kCases; ++i) {
        const auto games = ParsePdn(DecodePdnBytes(mutate.Next(samples)));
        if (!games) {
            ASSERT_FALSE(games.error().empty());
            continue;
        }
        for (const auto& pdn : *games) {
            const auto game = ReplayPdnGame(pdn, 2);
            if (!game) {
                ASSERT_FALSE(game.error().empty());
                continue;
            }
            ++replayed;
            const auto again = ParsePdn(FormatPdnGame(MakePdnGame(*game, PdnHeader{})));
            ASSERT_TRUE(again.ok()) << "case " << i << ": " << again.error();
            const auto game2 = ReplayPdnGame(again->front(), 2);
            ASSERT_TRUE(game2.ok()) << "case " << i << ": " << game2.error();
            ASSERT_EQ(game2->moves, game->moves) << "case " << i;
        }
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace korvel
