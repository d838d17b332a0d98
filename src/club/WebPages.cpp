#include "club/WebPages.h"

#include <cctype>

namespace korvel {

std::string MemberPagePath(std::string_view nick) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string path = "/player/";
    for (const char c : nick) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            path += c;
        } else {
            path += '%';
            path += kHex[byte >> 4];
            path += kHex[byte & 15];
        }
    }
    return path;
}

std::optional<std::string> ClubPageAddress(std::string_view clubAddress, std::string_view path) {
    std::string scheme;
    for (const std::string_view known : {"http://", "https://"}) {
        if (clubAddress.size() < known.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < known.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(clubAddress[i])) == known[i];
        if (same) scheme = known;
    }
    if (scheme.empty()) return std::nullopt;
    const std::string_view rest = clubAddress.substr(scheme.size());
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) return std::nullopt;
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || c == '@' || c == '\\' || c == '%') return std::nullopt;
    }
    return scheme + std::string(host) + std::string(path);
}

}  // namespace korvel
