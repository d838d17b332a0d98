#include "storage/TextCoder.h"

#include <gtest/gtest.h>

#include <random>

#include "storage/InstallationSettings.h"

namespace korvel {
namespace {

const CipherConstants kConstants = DefaultInstallationSettings().Cipher;
constexpr std::uint16_t kKey = 23417;

std::string RandomBytes(std::mt19937& rng, std::size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(size, '\0');
    for (auto& c : s) c = static_cast<char>(byte(rng));
    return s;
}

TEST(TextCoder, EmptyTextCodesToEmptyText) {
    EXPECT_EQ(EncodeText("", kKey, kConstants), "");
    EXPECT_EQ(DecodeText("", kKey, kConstants), "");
}

TEST(TextCoder, FiveCharactersCodeToSevenAndBack) {
    const std::string coded = EncodeText("pass ", kKey, kConstants);
    EXPECT_EQ(coded.size(), 7u);
    EXPECT_EQ(DecodeText(coded, kKey, kConstants), "pass ");
}

TEST(TextCoder, CodedLengthFollowsTheGroupsOfThree) {
    // Three bytes give four characters, a trailing group of two gives three, of one gives two.
    const std::size_t expected[] = {0, 2, 3, 4, 6, 7, 8, 10};
    for (std::size_t n = 0; n < std::size(expected); ++n)
        EXPECT_EQ(EncodeText(std::string(n, 'x'), kKey, kConstants).size(), expected[n]) << n;
}

TEST(TextCoder, CodedTextUsesOnlyTheAlphabet) {
    std::mt19937 rng(7);
    const std::string coded = EncodeText(RandomBytes(rng, 300), kKey, kConstants);
    EXPECT_EQ(coded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
              std::string::npos);
}

TEST(TextCoder, DecodeUndoesEncodeForRandomBytesAndKeys) {
    std::mt19937 rng(20240501);
    std::uniform_int_distribution<int> size(0, 64);
    std::uniform_int_distribution<int> word(0, 65535);
    for (int i = 0; i < 2000; ++i) {
        const std::string plain = RandomBytes(rng, static_cast<std::size_t>(size(rng)));
        const auto key = static_cast<std::uint16_t>(word(rng));
        const CipherConstants constants{static_cast<std::uint16_t>(word(rng)), static_cast<std::uint16_t>(word(rng))};
        ASSERT_EQ(DecodeText(EncodeText(plain, key, constants), key, constants), plain) << "case " << i;
    }
}

TEST(TextCoder, TheSameTextWithAnotherKeyCodesDifferently) {
    EXPECT_NE(EncodeText("http://127.0.0.1", kKey, kConstants), EncodeText("http://127.0.0.1", kKey + 1, kConstants));
    EXPECT_NE(EncodeText("http://127.0.0.1", 0x1200, kConstants), EncodeText("http://127.0.0.1", 0x3400, kConstants));
}

TEST(TextCoder, TheKeyStartsTheStreamAndTheConstantsDriveIt) {
    // out[0] = in[0] XOR the key's high byte; every later byte depends on the running key.
    const std::string cipher = Encipher("AB", 0x4100, kConstants);
    EXPECT_EQ(cipher[0], '\0');
    const std::uint16_t next = NextCipherKey(0x4100, 0, kConstants);
    EXPECT_EQ(next, static_cast<std::uint16_t>(0x4100 * kConstants.multiplier + kConstants.addend));
    EXPECT_EQ(static_cast<unsigned char>(cipher[1]), static_cast<unsigned char>('B' ^ (next >> 8)));
}

TEST(TextCoder, OneChangedByteChangesTheRunningKeyForEveryLaterByte) {
    std::mt19937 rng(99);
    for (int sample = 0; sample < 200; ++sample) {
        std::string plain = RandomBytes(rng, 40);
        std::string changed = plain;
        const std::size_t at = rng() % plain.size();
        changed[at] = static_cast<char>(changed[at] ^ (1 + rng() % 255));
        const std::string a = Encipher(plain, kKey, kConstants);
        const std::string b = Encipher(changed, kKey, kConstants);
        ASSERT_EQ(a.substr(0, at), b.substr(0, at));
        std::uint16_t ka = kKey, kb = kKey;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ka = NextCipherKey(ka, static_cast<unsigned char>(a[i]), kConstants);
            kb = NextCipherKey(kb, static_cast<unsigned char>(b[i]), kConstants);
            if (i >= at) {
                ASSERT_NE(ka, kb) << "sample " << sample << ", byte " << i;
            }
        }
        // And the coded texts part from the group of the changed byte on.
        const std::string ca = EncodeText(plain, kKey, kConstants);
        const std::string cb = EncodeText(changed, kKey, kConstants);
        EXPECT_EQ(ca.substr(0, at / 3 * 4), cb.substr(0, at / 3 * 4));
        EXPECT_NE(ca.substr(ca.size() - 4), cb.substr(cb.size() - 4));
    }
}

TEST(TextCoder, DecodingToleratesWhatEncodeNeverProduces) {
    const std::string coded = EncodeText("abcdef", kKey, kConstants);
    // A trailing single character is ignored; characters outside the alphabet do not crash.
    EXPECT_EQ(DecodeText(coded + "Q", kKey, kConstants), "abcdef");
    EXPECT_EQ(DecodeText("!!!!", kKey, kConstants).size(), 3u);
}

}  // namespace
}  // namespace korvel
