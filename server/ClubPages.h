#pragma once
// The club's web pages, plain HTML and CSS that any browser opens without a script:
//
//   GET /                the club: its top ten, the tournament's top ten, the world lists, the number of
//                        members and tournament players, the newest chat lines
//   GET /player/NICK     a member's page: photo, city, country, sex, registration, results, tournament
//                        rating and place, and the "About me" fields the member filled in
//   GET /chat            the chat board as the game shows it, the newest message at the bottom
//   GET /club.css        the pages' style
//   GET /flags/C-NNN.png, /img/NAME.png, /photos/NICK.jpg   the pictures the pages link to
//
// A page reads the club through the service's own requests, the answers the game reads, and parses them
// with the game's answer readers; only the member's public fields come from a read of their own
// (PublicProfile.h), since the game reads them only with the member's password. The language is the browser's
// (Accept-Language: English, Russian, German or French, from the game's text table).
//
// What a page shows is untrusted text (nicks, cities, chat lines, "About me"): every piece is escaped, and
// every page carries a content security policy that allows no script at all. A page is kept for a few
// seconds, per language, so a popular page costs the database one read in that time whoever asks.

#include <QDir>
#include <QString>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ClubDatabase.h"
#include "ClubService.h"
#include "storage/InstallationSettings.h"
#include "texts/Texts.h"

namespace korvel::club {

// A page or a picture as the front sends it.
struct WebAnswer {
    int status = 200;
    std::string mime;
    std::string body;
    std::string cacheControl = "no-store";
    bool html = false;  // a page: the content security policy and Vary: Accept-Language go with it
};

class ClubPages {
public:
    ClubPages(const InstallationSettings& settings, const QDir& photoFolder);

    // The answer to GET `path` for a browser that sent `acceptLanguage`. Pages read the club through
    // `service` and `db`; the fixed files need neither (both may be null for them).
    WebAnswer serve(const QString& path, std::string_view acceptLanguage, ClubService* service, ClubDatabase* db,
                    const QString& address);

    // How long a page is kept, here and in the browser.
    static constexpr std::chrono::seconds kPageLife{5};
    // The most pages kept at once.
    static constexpr std::size_t kMostKept = 512;

    // The game's number on the club: its world list, its tournament.
    static constexpr int kGameId = 24;

    // The security policy of every page: no script, no frame, no form; pictures and style from here only.
    static constexpr std::string_view kContentSecurityPolicy =
        "default-src 'none'; img-src 'self'; style-src 'self'; base-uri 'none'; form-action 'none'; "
        "frame-ancestors 'none'";

private:
    WebAnswer page(const QString& path, Language language, ClubService& service, ClubDatabase& db,
                   const QString& address);
    WebAnswer photo(const QString& path) const;

    InstallationSettings m_settings;
    QDir m_photos;

    struct Kept {
        WebAnswer answer;
        std::chrono::steady_clock::time_point until;
    };
    std::mutex m_mutex;
    std::unordered_map<std::string, Kept> m_kept;
};

// The language of a browser's Accept-Language header: the one of the four the browser likes best (its
// q-values, then its order), English when it names none of them.
Language LanguageOfAcceptLanguage(std::string_view header);

// UTF-8 text as HTML shows it: "&", "<", ">", '"' and "'" escaped.
std::string HtmlText(std::string_view text);

// The name of the country a flag code names, in `language`; empty for a code outside the tables.
std::string CountryNameIn(std::string_view flagCode, Language language);

}  // namespace korvel::club
