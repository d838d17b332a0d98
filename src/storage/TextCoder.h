#pragma once
// The string coder that keeps service addresses, the stored club password and the members' passwords out
// of plain sight in the program's files: a byte-wise stream cipher with a 16-bit running key, then the
// cipher bytes written with 64 printable characters (three bytes to four characters, no padding). It hides
// text from a casual look; it is not protection against anyone who has the installation settings. The
// keys and the two cipher constants are settings of the installation (see InstallationSettings.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

struct CipherConstants {
    std::uint16_t multiplier = 0;
    std::uint16_t addend = 0;
    bool operator==(const CipherConstants&) const = default;
};

// The running key after one byte: (key + cipher byte) x multiplier + addend, modulo 65536. The cipher
// byte is the coded side of the byte in either direction, so the two directions stay in step.
std::uint16_t NextCipherKey(std::uint16_t key, unsigned char cipherByte, CipherConstants constants);

// The cipher alone, on 8-bit text. Decipher(Encipher(x)) == x.
std::string Encipher(std::string_view plain, std::uint16_t key, CipherConstants constants);
std::string Decipher(std::string_view cipher, std::uint16_t key, CipherConstants constants);

// Cipher, then the 64-character text form. Texts are 8-bit (Windows-1251 bytes, see Cp1251.h).
std::string EncodeText(std::string_view plain, std::uint16_t key, CipherConstants constants);

// The text form read back, then the cipher. A character outside the 64-character alphabet counts as "A"
// (value 0) and a trailing group of one character is ignored; EncodeText produces neither.
std::string DecodeText(std::string_view coded, std::uint16_t key, CipherConstants constants);

}  // namespace korvel
