#include "club/ParticipantFile.h"

#include <gtest/gtest.h>

#include "storage/TextLines.h"

namespace korvel {
namespace {

constexpr std::uint16_t kKey = 777;
constexpr CipherConstants kCipher{47491, 20117};

TEST(ParticipantFile, Checksum) {
    EXPECT_EQ(ParticipantChecksum(""), 0);
    EXPECT_EQ(ParticipantChecksum("\x01\x01"), 3);  // 1 ^ (1 << 1)
    // The 33rd byte rotates by 0 again; a byte rotated by 31 reaches the sign bit.
    EXPECT_EQ(ParticipantChecksum(std::string(31, '\0') + "\x01"), INT32_MIN);
    EXPECT_EQ(ParticipantChecksum(std::string(32, '\0') + "\x01"), 1);
    EXPECT_EQ(ParticipantChecksum(std::string(31, '\0') + "\x03"), static_cast<std::int32_t>(0x80000001u));
}

TEST(ParticipantFile, RoundTripAndDamage) {
    TVyxTour p;
    p.Nick = "amber";
    p.Country = "2-005";
    p.City = "Ёлкино";
    p.Email = "a@b.c";
    p.Sex = "W";
    p.Key = "K3yK3yK3y";
    p.Rating = 1500;  // not kept in the file
    const std::string file = FormatParticipantFile(p, 24, kKey, kCipher);
    const auto lines = SplitLines(file);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], "###");
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");

    auto read = ParseParticipantFile(file, 24, kKey, kCipher);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->GID, 24);
    EXPECT_EQ(read->Nick, "amber");
    EXPECT_EQ(read->City, "Ёлкино");
    EXPECT_EQ(read->Sex, "W");
    EXPECT_EQ(read->Key, "K3yK3yK3y");
    EXPECT_EQ(read->Rating, 1000);

    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' || file[i] == '\n' || i >= file.size() - 2 - lines[9].size()) continue;
        std::string damaged = file;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_FALSE(ParseParticipantFile(damaged, 24, kKey, kCipher)) << "byte " << i;
    }
    EXPECT_FALSE(ParseParticipantFile(file, 25, kKey, kCipher));
    EXPECT_FALSE(ParseParticipantFile(file.substr(0, file.size() / 2), 24, kKey, kCipher));
}

}  // namespace
}  // namespace korvel
