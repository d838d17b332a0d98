#pragma once
// What a player may type for the club: nicks, passwords, cities and e-mail addresses. The allowed
// characters (`AllowedChars`) are the Latin letters, the digits, "! ( ) , - . ? @ _" and the Cyrillic
// letters А-Я, а-я, Ё and ё; the space is not among them. A check answers 1 (refused), 2 (acceptable with
// Cyrillic letters) or 3 (acceptable, Latin only). Texts are UTF-8; lengths count characters.

#include <string_view>

namespace korvel {

// The club account's fields (the account window).
enum class AccountTextKind { Character = 0, Nick = 1, City = 2, Password = 3, EMail = 4 };

// The passport's and the tournament account's fields.
enum class TextKind { Character = 0, Nick = 1, City = 2, EMail = 3 };

// Limits: a nick 2..12 characters, a city up to 15, a password 4..12, an e-mail up to 30 with an "@" that
// is neither first nor last. Only the city may hold Cyrillic letters (a nick, password or e-mail with one
// gives 1). `Character` checks one typed character: 1 outside the allowed characters, 2 a Cyrillic
// letter, 3 otherwise.
int ValidateAccountText(std::string_view text, AccountTextKind kind);

// The same limits without the password; Cyrillic letters leave every kind at 2 (a caller that needs Latin
// only asks for 3).
int ValidateText(std::string_view text, TextKind kind);

// The first `count` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

}  // namespace korvel
