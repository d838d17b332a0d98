#pragma once
// Reading the club server's answers. An answer (`ClubAnswer`) is the body of the response as Windows-1251
// bytes; the readers look for fixed markers in it: "$" opens a data section, a second "$" closes a record,
// "*" closes a list record, "#" ends a number or a status, spaces and "~" separate tokens. The last
// character of an answer never belongs to an unterminated section or number, since servers end their
// answers with a terminator.
//
// Two families:
// - the literal readers (`HasMarker`, `DollarSection`, `StarRecords`, `LastDollarNumber`, `LastDollarOk`,
//   `TildeSection`) read exactly as the game always has; older servers and peers rely on them;
// - the stricter checks (`IsRefusal`, `IsNickTaken`, `IsSuccess`, `IsListRefusal`) mend what searching the
//   whole answer for two letters got wrong: "no" inside a city, an e-mail or a profile refused a login,
//   "is" inside data reported a nick as taken, and an empty answer read as a success with default values.
//   They look at the markers only where the grammar puts them: a refusal is an answer with no data section,
//   a first data section that is exactly "no", or "no" outside the data sections; success needs a data
//   section. The answers the club server writes (AnswerVocabulary.h) read the same under both families.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

using Tokens = std::vector<std::string>;

// ---- Literal readers ----

// Whether the two letters of the marker stand side by side anywhere in the answer (case-sensitive).
bool HasMarker(std::string_view answer, std::string_view marker);

// The text of the first data section: from after the first "$" that is not the answer's last character
// to before the next "$", or without one to before the answer's last character. Nothing without such "$".
std::optional<std::string_view> DollarSectionText(std::string_view answer);

// The first data section split at every separator (two in a row give an empty token). Empty without a
// data section, and for an empty section.
Tokens DollarSection(std::string_view answer, char separator);
inline Tokens TildeSection(std::string_view answer) { return DollarSection(answer, '~'); }

// Up to `limit` records: each "$" that is not the last character starts one, running to before the next
// "*" (or before the last character), split at spaces; the scan goes on after that "$".
std::vector<Tokens> StarRecords(std::string_view answer, std::size_t limit);

// The digits after the last "$" that is not the last character, up to the first other character or the
// last character (never read). Nothing when the run is empty, there is no such "$", or it overflows.
std::optional<std::uint64_t> LastDollarNumber(std::string_view answer);

// The characters after the last "$" that is not the last character, up to the next "#": success when the
// second and third are "ok" ("$1ok#" and "$ ok#" succeed, "$ok#" does not).
bool LastDollarOk(std::string_view answer);

// The value after the last "$" (not the last character) whose digits form a number, by the rule of
// `LastDollarNumber`; nothing when no "$" is followed by a number. The online tournament's own place.
std::optional<std::uint64_t> LastDollarNumberOfAny(std::string_view answer);

// ---- Stricter checks ----

// The data sections in order: each "$" that is not the last character opens one that runs to before the
// next "$" or "*" or before the last character; the scan goes on after that terminator.
std::vector<std::string_view> DataSections(std::string_view answer);

// The answer refuses: no data section, a first data section that is exactly the marker (a "#" and what
// follows it cut off), or the marker outside every data section.
bool IsRefusal(std::string_view answer, std::string_view marker = "no");

// An account creation answered "nick taken": the first data section is exactly "is" (cut at "#"), or
// "is" stands outside every data section of an answer that has one.
bool IsNickTaken(std::string_view answer);

// A status answer succeeds: it is no refusal and its last data section, cut at "#", is the marker or one
// character followed by the marker ("$1ok#", "$ ok#", "$ok#"; the photo upload's marker is "Ok").
bool IsSuccess(std::string_view answer, std::string_view marker = "ok");

// A list answer refuses: a first data section that is exactly "no" (cut at "#"), or "no" outside every
// data section. An empty answer is an empty list.
bool IsListRefusal(std::string_view answer);

}  // namespace korvel
