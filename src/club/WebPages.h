#pragma once
// The addresses of the club's web pages, for the club server that serves them and the game that opens them:
// the club's page "/" (the top tens, the world lists, the chat's newest lines) and a member's page
// "/player/NICK", on the host of the club's own address.

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// "/player/" and the nick percent-encoded as UTF-8 (every byte but A-Z a-z 0-9 - . _ ~ as "%XX").
std::string MemberPagePath(std::string_view nick);

// The page on the host of `clubAddress` (any of the club's addresses, such as its site or a script):
// its scheme, host and port with `path`. Nothing unless the address is http:// or https:// with a plain host
// (no user part, no space or control character), so the browser is never handed anything else.
std::optional<std::string> ClubPageAddress(std::string_view clubAddress, std::string_view path);

inline std::optional<std::string> MemberPageAddress(std::string_view clubAddress, std::string_view nick) {
    return ClubPageAddress(clubAddress, MemberPagePath(nick));
}

}  // namespace korvel
