#include "storage/TextCoder.h"

#include <algorithm>

namespace korvel {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::uint32_t AlphabetValue(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

std::string ToPrintable(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < count; ++j) v |= std::uint32_t{static_cast<unsigned char>(bytes[i + j])} << (8 * j);
        // Three bytes give four characters, two give three, one gives two.
        for (std::size_t j = 0; j <= count; ++j) out += kAlphabet[(v >> (6 * j)) & 0x3F];
    }
    return out;
}

std::string FromPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4 + 2);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::size_t count = std::min<std::size_t>(4, text.size() - i);
        if (count < 2) break;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < count; ++j) v |= AlphabetValue(text[i + j]) << (6 * j);
        for (std::size_t j = 0; j + 1 < count; ++j) out += static_cast<char>((v >> (8 * j)) & 0xFF);
    }
    return out;
}

}  // namespace

std::uint16_t NextCipherKey(std::uint16_t key, unsigned char cipherByte, CipherConstants constants) {
    const std::uint32_t sum = (std::uint32_t{key} + cipherByte) & 0xFFFF;
    return static_cast<std::uint16_t>((sum * constants.multiplier + constants.addend) & 0xFFFF);
}

std::string Encipher(std::string_view plain, std::uint16_t key, CipherConstants constants) {
    std::string out(plain.size(), '\0');
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto c = static_cast<unsigned char>(static_cast<unsigned char>(plain[i]) ^ (key >> 8));
        out[i] = static_cast<char>(c);
        key = NextCipherKey(key, c, constants);
    }
    return out;
}

std::string Decipher(std::string_view cipher, std::uint16_t key, CipherConstants constants) {
    std::string out(cipher.size(), '\0');
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        const auto c = static_cast<unsigned char>(cipher[i]);
        out[i] = static_cast<char>(c ^ (key >> 8));
        key = NextCipherKey(key, c, constants);
    }
    return out;
}

std::string EncodeText(std::string_view plain, std::uint16_t key, CipherConstants constants) {
    return ToPrintable(Encipher(plain, key, constants));
}

std::string DecodeText(std::string_view coded, std::uint16_t key, CipherConstants constants) {
    return Decipher(FromPrintable(coded), key, constants);
}

}  // namespace korvel
