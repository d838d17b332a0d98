#pragma once
// The online tournament participant file "Korvel.wot" beside the program: ten lines of Windows-1251 text,
// each ended by CR LF: the coded game number, the coded Nick, Country (flag code), City, Email, Sex and
// Key, "###" twice, and a checksum of the first nine lines. The texts are coded with the string coder
// under a key of the participant file's own; a changed byte anywhere in the first nine lines breaks the
// checksum. Pure functions: the caller reads and writes the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "club/ClubRecords.h"
#include "storage/Result.h"
#include "storage/TextCoder.h"

namespace korvel {

inline constexpr std::string_view kParticipantFileName = "Korvel.wot";

// 32 bits from 0; each byte, numbered i from 0, rotated left by i mod 32 bits and XORed in; read as a
// signed 32-bit integer.
std::int32_t ParticipantChecksum(std::string_view bytes);

// The whole file for a participant of game `gameId`.
std::string FormatParticipantFile(const TVyxTour& participant, int gameId, std::uint16_t key,
                                  CipherConstants constants);

// The participant of a file: GID `gameId`; Nick, Country, City, Email, Sex (first character) and Key from
// the file where their line is not empty; every other field at its default. Refused when the file has
// fewer than ten lines, the checksum does not match, or the game number is not `gameId`.
Result<TVyxTour> ParseParticipantFile(std::string_view bytes, int gameId, std::uint16_t key, CipherConstants constants);

}  // namespace korvel
