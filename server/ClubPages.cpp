/*
 * Builds the club's public web pages and serves their fixed files. serve() answers the style
 * sheet, the flag and face pictures from compiled-in resources and members' photos from the photo
 * folder, all without the club. Every other path goes through a cache keyed by path and language
 * and, on a miss, through page(). page() builds the front page, the chat page or a member's page
 * by putting read requests to the ClubService, decoding the Windows-1251 answers with the club's
 * readers and reading the member's card straight from the database. Only status 200 answers are
 * cached, for kPageLife, in m_kept under m_mutex.
 */
#include "ClubPages.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "LocalCountryNames.h"
#include "PublicProfile.h"
#include "club/AnswerVocabulary.h"
#include "club/ChatText.h"
#include "club/ClubRating.h"
#include "club/ClubRecords.h"
#include "club/ClubRequests.h"
#include "club/CountryTables.h"
#include "club/FormBody.h"
#include "club/TextChecks.h"
#include "club/WebPages.h"
#include "club/WireNumbers.h"
#include "storage/Cp1251.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitWebPictures() { Q_INIT_RESOURCE(korvel_web); }

namespace korvel::club {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kHtmlMime = "text/html; charset=utf-8";
const std::string kPngMime = "image/png";
// The flags, faces and style change only with a new server; a photo may be replaced by its member.
const std::string kFixedCache = "public, max-age=86400";
const std::string kPhotoCache = "public, max-age=60";
// Browsers may keep a page as long as the server's own cache keeps it.
const std::string kPageCache = "public, max-age=" + std::to_string(ClubPages::kPageLife.count());

const QString kPlayerPrefix = QStringLiteral("/player/");
const QString kFlagPrefix = QStringLiteral("/flags/");
const QString kPicturePrefix = QStringLiteral("/img/");
const QString kPhotoPrefix = QStringLiteral("/photos/");

// The chat lines the club's page shows; the chat page shows the whole board the game reads.
constexpr int kClubPageChatLines = 5;

// The pictures of the game the pages show, by the name in their address.
const QStringList kPictures{QStringLiteral("FaceMan16"), QStringLiteral("FaceWoman16"), QStringLiteral("GAcNoM"),
                            QStringLiteral("GAcNoF")};

// Served at /club.css with kFixedCache; every page links it from Document().
const char kStyle[] =
    "body{margin:0;font-family:\"Comic Sans MS\",\"Fantasque Sans Mono\",sans-serif;color:#102060;"
    "background:linear-gradient(#6464ff,#64ffff) fixed}\n"
    "header{background:#1c2a80;color:#ffff40;padding:.6em 1em;display:flex;flex-wrap:wrap;align-items:baseline;"
    "gap:1.5em}\n"
    "header h1{margin:0;font-size:1.6em}\n"
    "nav a{color:#ffff90;margin-right:1em;font-weight:bold}\n"
    "main{max-width:62em;margin:1em auto;padding:0 1em}\n"
    "section{background:rgba(255,255,255,.85);border-radius:8px;padding:.6em 1em;margin-bottom:1em}\n"
    "h2{color:#a01010;margin:.2em 0 .5em;font-size:1.25em}\n"
    "table{border-collapse:collapse;width:100%}\n"
    "td,th{padding:.2em .4em;text-align:left;vertical-align:middle}\n"
    "tr:nth-child(even) td{background:rgba(100,100,255,.12)}\n"
    "td.n,th.n{text-align:right}\n"
    ".lists{display:grid;grid-template-columns:repeat(auto-fit,minmax(17em,1fr));gap:1em}\n"
    ".count{font-weight:bold;color:#a01010}\n"
    ".none{color:#a01010;font-weight:bold}\n"
    ".msg{border:1px solid #800000;border-radius:4px;margin:.4em 0;overflow:hidden}\n"
    ".msg .head{background:linear-gradient(#ffc8c8,#fff);color:#800000;padding:.15em .4em;font-weight:bold}\n"
    ".msg .text{background:linear-gradient(#c8c8ff,#fff);color:#000080;padding:.15em .4em;"
    "overflow-wrap:anywhere}\n"
    ".msg .num{color:#d00000;margin-right:.5em}\n"
    ".card{display:flex;flex-wrap:wrap;gap:1.5em}\n"
    ".photo{width:200px;height:250px;border:3px solid #1c2a80;border-radius:6px;background:#fff}\n"
    ".facts{flex:1;min-width:16em}\n"
    ".facts th{width:45%;color:#1c2a80}\n"
    "img.flag{width:14px;height:12px;vertical-align:middle}\n"
    "img.face{width:16px;height:16px;vertical-align:middle}\n"
    "a{color:#1030c0}\n";

std::string Text(const TLangText& text, Language language) { return Lang(text, language); }

// "Label:" as the game joins a label and its value.
std::string Label(const TLangText& text, Language language) {
    std::string label = Lang(text, language);
    // Appends ':' unless the text already ends in a colon or a space: "Nick" becomes "Nick:",
    // while "Nick: " stays as it is.
    if (!label.empty() && label.back() != ':' && label.back() != ' ') label += ':';
    return label;
}

std::string PathPart(const std::string& text) {
    // Percent-encodes the UTF-8 bytes of everything outside the unreserved characters, '/'
    // included, so a nick stays one path segment.
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

std::string PlayerLink(const std::string& nick) {
    // The href and the link text are escaped separately.
    return "<a href=\"" + HtmlText(MemberPagePath(nick)) + "\">" + HtmlText(nick) + "</a>";
}

// The flag of a code from the club's lists; nothing for a code outside the tables.
std::string FlagImage(std::string_view code, Language language) {
    // A code FlagPicture does not know gives an empty string, so the cell shows only the face.
    const auto picture = FlagPicture(code);
    if (!picture) return {};
    // The picture's own code, not the code as given, names both the image file and the country
    // shown in the title.
    const std::string name = MakeFlagCode(*picture);
    return "<img class=\"flag\" src=\"/flags/" + name + ".png\" alt=\"\" title=\"" +
           HtmlText(CountryNameIn(name, language)) + "\">";
}

// The game's face for a sex: the man's for "M", the woman's for anything else.
std::string FaceImage(std::string_view sex, Language language) {
    const bool man = sex == "M";
    return std::string("<img class=\"face\" src=\"/img/") + (man ? "FaceMan16" : "FaceWoman16") + ".png\" alt=\"" +
           HtmlText(Text(man ? kTxtMale : kTxtFemale, language)) + "\">";
}

// A real number as the system writes it, for the tournament's ratings: "1000", "1012.5".
std::string PlainNumber(double x) {
    char text[32];
    // "%.6g" drops trailing zeros and the point: 1000.0 gives "1000", 1012.5 gives "1012.5";
    // beyond six significant digits it switches to exponent form.
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// The answer of one of the club's requests as the game receives it: the service answers in UTF-8, the
// wire carries Windows-1251, which the game's readers take.
std::string Ask(ClubService& service, const RequestCatalogue& catalogue, ClubRequest request,
                const std::vector<std::string>& values, const QString& address) {
    const RequestLayout& layout = catalogue.layout(request);
    // No body when the values do not fit the layout; the page then gets kAnswerNo as if the
    // service had refused. A built answer is converted from UTF-8 to Windows-1251 so the club's
    // readers can decode it.
    const auto body = BuildRequestBody(layout, values);
    if (!body) return std::string(kAnswerNo);
    // No session: a page reads what anyone may read, whoever opens it.
    return Utf8ToCp1251(service.handle(layout.script, *body, Caller{address, {}}).text);
}

std::string NoConnect(Language language) {
    return "<p class=\"none\">" + HtmlText(Text(kTxtNoConnect, language)) + "</p>";
}

// A page around its sections.
std::string Document(Language language, const std::string& title, const std::string& body) {
    // The lang codes are taken by LanguageIndex, in the same English, Russian, German, French
    // order that LanguageOfAcceptLanguage knows.
    static const char* const kCodes[] = {"en", "ru", "de", "fr"};
    std::string html = "<!DOCTYPE html>\n<html lang=\"";
    html += kCodes[LanguageIndex(language)];
    html +=
        "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
        "initial-scale=1\"><title>" +
        HtmlText(title) + "</title><link rel=\"stylesheet\" href=\"/club.css\"></head><body><header><h1>" +
        HtmlText(Text(kTxtClubTitle, language)) + "</h1><nav><a href=\"/\">" + HtmlText(Text(kTxtTop10, language)) +
        "</a><a href=\"/chat\">" + HtmlText(Text(kTxtVyxGamesChat, language)) + "</a></nav></header><main>" + body +
        "</main></body></html>\n";
    return html;
}

std::string Section(const std::string& heading, const std::string& content, const std::string& id = {}) {
    // Only the heading is escaped here; content is already HTML and id goes in as given, so
    // callers pass fixed ids.
    return "<section" + (id.empty() ? std::string() : " id=\"" + id + "\"") + "><h2>" + HtmlText(heading) + "</h2>" +
           content + "</section>";
}

// One chat message as the board draws it: number, flag, face and the header line over the text.
std::string ChatMessage(const TVyxRecord& message, Language language) {
    // Score is drawn as the message's number and R07 selects the face, as for any sex field.
    return "<div class=\"msg\"><div class=\"head\"><span class=\"num\">" + std::to_string(message.Score) + ".</span>" +
           FlagImage(message.Country, language) + " " + FaceImage(message.R07, language) + " " +
           HtmlText(ChatHeaderLine(message)) + "</div><div class=\"text\">" + HtmlText(ChatMessageText(message)) +
           "</div></div>";
}

// The board's messages, newest at the bottom: the server lists them newest first.
std::string ChatBoard(const std::array<TVyxRecord, 10>& board, int most, Language language) {
    // Slots whose nick is "#" are skipped. The first `most` real messages, which are the newest,
    // are kept and then drawn in reverse. With most 5 and 8 messages, the five newest show, the
    // oldest of them first.
    std::vector<const TVyxRecord*> shown;
    for (const TVyxRecord& message : board) {
        if (message.Nick == "#") continue;
        if (static_cast<int>(shown.size()) == most) break;
        shown.push_back(&message);
    }
    std::string html;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) html += ChatMessage(**it, language);
    return html;
}

std::string ClubTopTen(const std::array<TVyxTop10, 10>& rows, Language language) {
    std::string html = "<table class=\"top\"><tr><th class=\"n\">№</th><th>" + HtmlText(Text(kTxtNick2, language)) +
                       "</th><th></th><th>" + HtmlText(Text(kTxtCity2, language)) + "</th><th class=\"n\">" +
                       HtmlText(Text(kTxtRating2, language)) + "</th></tr>";
    // The place counts every slot, empty ones included, so each member keeps their array position
    // as a number even after a gap.
    int place = 0;
    for (const TVyxTop10& row : rows) {
        ++place;
        if (row.Nick.empty()) continue;
        html += "<tr><td class=\"n\">" + std::to_string(place) + ".</td><td>" + PlayerLink(row.Nick) + "</td><td>" +
                FlagImage(row.Country, language) + " " + FaceImage(row.Sex, language) + "</td><td>" +
                HtmlText(row.City) + "</td><td class=\"n\">" + HtmlText(FormatRating3(row.Rating)) + "</td></tr>";
    }
    return html + "</table>";
}

std::string TourTopTen(const std::array<TVyxTour, 10>& rows, Language language) {
    std::string html = "<table class=\"tour\"><tr><th class=\"n\">№</th><th>" + HtmlText(Text(kTxtNick2, language)) +
                       "</th><th></th><th>" + HtmlText(Text(kTxtCity2, language)) + "</th><th class=\"n\">" +
                       HtmlText(Text(kTxtRating2, language)) + "</th></tr>";
    for (const TVyxTour& row : rows) {
        // Here the place comes from the row itself, and "#" marks an unused slot.
        if (row.Nick == "#") continue;
        html += "<tr><td class=\"n\">" + std::to_string(row.Place) + ".</td><td>" + HtmlText(row.Nick) + "</td><td>" +
                FlagImage(row.Country, language) + " " + FaceImage(row.Sex, language) + "</td><td>" +
                HtmlText(row.City) + "</td><td class=\"n\">" + HtmlText(PlainNumber(row.Rating)) + "</td></tr>";
    }
    return html + "</table>";
}

// A world list as the game's reading window draws it: the list of this game's copies shows flags and
// cities, the phones' list no city, the club accounts' list the city and the country's name.
std::string WorldList(const std::array<TVyxRecord, 10>& rows, int list, Language language) {
    std::string html = "<table class=\"world\">";
    for (const TVyxRecord& row : rows) {
        if (row.Nick == "#") continue;
        std::string where;
        // The kGameId list shows the city plus a flag, the kGameId + 300 list the city and the
        // country as text, and any other list number no place name.
        if (list == ClubPages::kGameId) where = row.City;
        if (list == ClubPages::kGameId + 300) where = row.City + ", " + ChatShownText(row.Country);
        html += "<tr><td class=\"n\">" + std::to_string(row.Place) + ".</td><td>" +
                (list == ClubPages::kGameId ? FlagImage(row.Country, language) + " " : std::string()) +
                FaceImage(row.R07, language) + "</td><td>" + HtmlText(row.Nick) + "</td><td>" + HtmlText(where) +
                "</td><td class=\"n\">" + std::to_string(row.Score) + "</td></tr>";
    }
    return html + "</table>";
}

std::string CountLine(const TLangText& label, const Result<std::uint64_t>& count, Language language) {
    // A failed count drops the line rather than showing an error.
    if (!count) return {};
    std::string text = Lang(label, language);
    // A label already ending in a space is kept as is; otherwise ": " is added, so "Members" and
    // 42 give "Members: 42".
    if (!text.empty() && text.back() != ' ') text += ": ";
    return "<p class=\"count\">" + HtmlText(text + std::to_string(count.value())) + "</p>";
}

std::optional<QString> FixedResource(const QString& path) {
    // Only a whole path of the form /flags/ plus one digit 1 to 6, a dash, three digits and ".png"
    // matches, and FlagPicture must also know the code. Anything else gives nothing and the caller
    // answers 404.
    static const QRegularExpression flag(QStringLiteral("^/flags/([1-6]-[0-9]{3})\\.png$"));
    if (const auto m = flag.match(path); m.hasMatch()) {
        if (!FlagPicture(m.captured(1).toStdString())) return std::nullopt;
        return QStringLiteral(":/flags/") + m.captured(1);
    }
    if (path.startsWith(kPicturePrefix) && path.endsWith(QLatin1String(".png"))) {
        // Strips the prefix and the four characters of ".png"; only the names listed in kPictures
        // map to a resource.
        const QString name = path.mid(kPicturePrefix.size(), path.size() - kPicturePrefix.size() - 4);
        if (kPictures.contains(name)) return QStringLiteral(":/img/") + name;
    }
    return std::nullopt;
}

// A nick the photo folder may hold: the account's characters, no path.
bool IsPhotoNick(const QString& nick) {
    // Two to twelve characters from a set without slashes, and no leading dot, so the result is
    // one plain file name inside the photo folder.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9!(),\\-.?@_]{2,12}$"));
    return pattern.match(nick).hasMatch() && !nick.startsWith(QLatin1Char('.'));
}

// The title serves as both the document title and the section heading.
WebAnswer NotFoundPage(Language language, const std::string& title, const std::string& content) {
    WebAnswer answer;
    answer.status = 404;
    answer.mime = kHtmlMime;
    answer.html = true;
    answer.body = Document(language, title, Section(title, content));
    return answer;
}

}  // namespace

ClubPages::ClubPages(const InstallationSettings& settings, const QDir& photoFolder)
    : m_settings(settings), m_photos(photoFolder) {
    // Registers the compiled-in korvel_web resources so that the :/flags/ and :/img/ paths open.
    InitWebPictures();
}

WebAnswer ClubPages::serve(const QString& path, std::string_view acceptLanguage, ClubService* service, ClubDatabase* db,
                           const QString& address) {
    // The style, pictures and photos are answered before the language is read, without the cache,
    // the service or the database, so they work even when service and db are null.
    if (path == QLatin1String("/club.css")) {
        WebAnswer answer;
        answer.mime = "text/css; charset=utf-8";
        answer.body = kStyle;
        answer.cacheControl = kFixedCache;
        return answer;
    }
    if (path.startsWith(kFlagPrefix) || path.startsWith(kPicturePrefix)) {
        // Starts as a 404 and becomes the picture only when the path names a known resource that
        // opens.
        WebAnswer answer;
        answer.status = 404;
        answer.mime = "text/plain; charset=utf-8";
        answer.body = "not found\n";
        if (const auto resource = FixedResource(path)) {
            QFile file(*resource);
            if (file.open(QIODevice::ReadOnly)) {
                answer.status = 200;
                answer.mime = kPngMime;
                answer.body = file.readAll().toStdString();
                answer.cacheControl = kFixedCache;
            }
        }
        return answer;
    }
    if (path.startsWith(kPhotoPrefix)) return photo(path);

    const Language language = LanguageOfAcceptLanguage(acceptLanguage);
    // The same path in another language is built and kept under its own key, such as "/chat|"
    // followed by the language index.
    const std::string key = path.toStdString() + '|' + std::to_string(LanguageIndex(language));
    const auto now = Clock::now();
    {
        std::lock_guard lock(m_mutex);
        // A kept page is returned until its `until` time passes, without any club request.
        if (const auto it = m_kept.find(key); it != m_kept.end() && it->second.until > now) return it->second.answer;
    }
    // With no service or database there is nothing to ask, so a no-connection page with status 404
    // is returned and is not kept.
    if (!service || !db) return NotFoundPage(language, Text(kTxtNoConnect, language), NoConnect(language));
    WebAnswer answer = page(path, language, *service, *db, address);
    // Only 200 answers are kept, so a 404 or 503 member page is asked for again on the next
    // request.
    if (answer.status == 200) {
        answer.cacheControl = kPageCache;
        std::lock_guard lock(m_mutex);
        // The lock is not held while page() builds, so two threads may build the same page and the
        // later one overwrites the entry. At kMostKept entries, expired ones are swept first.
        if (m_kept.size() >= kMostKept)
            std::erase_if(m_kept, [now](const auto& entry) { return entry.second.until <= now; });
        // Still full of live pages (many members' pages at once): this one is served without being kept.
        if (m_kept.size() < kMostKept) m_kept[key] = Kept{answer, now + kPageLife};
    }
    return answer;
}

WebAnswer ClubPages::photo(const QString& path) const {
    WebAnswer answer;
    answer.status = 404;
    answer.mime = "text/plain; charset=utf-8";
    answer.body = "not found\n";
    // The nick is what lies between "/photos/" and ".jpg": "/photos/anna.jpg" gives "anna".
    if (!path.endsWith(QLatin1String(".jpg"))) return answer;
    const QString nick = path.mid(kPhotoPrefix.size(), path.size() - kPhotoPrefix.size() - 4);
    if (!IsPhotoNick(nick)) return answer;
    QFile file(m_photos.filePath(nick + QStringLiteral(".jpg")));
    if (!file.open(QIODevice::ReadOnly)) return answer;
    // The upload keeps photos to this size; a larger file is not a member's photo.
    constexpr qint64 kMostPhoto = 256 * 1024;
    // A file over 256 KiB answers 404 rather than being cut short; the read is also bounded by the
    // same size.
    if (file.size() > kMostPhoto) return answer;
    answer.status = 200;
    answer.mime = "image/jpeg";
    answer.body = file.read(kMostPhoto).toStdString();
    answer.cacheControl = kPhotoCache;
    return answer;
}

WebAnswer ClubPages::page(const QString& path, Language language, ClubService& service, ClubDatabase& db,
                          const QString& address) {
    // The catalogue is built for each page from the installation's game prefix and supplies the
    // layout of every request asked below.
    const RequestCatalogue catalogue(m_settings.GamePrefix);
    const auto ask = [&](ClubRequest request, const std::vector<std::string>& values) {
        return Ask(service, catalogue, request, values, address);
    };
    const std::string chatList = std::to_string(kChatListNumber);
    WebAnswer answer;
    answer.mime = kHtmlMime;
    answer.html = true;

    if (path == QLatin1String("/")) {
        std::string body;
        // A section's list and its count are asked separately. A failed list shows the
        // no-connection note, while a failed count only drops its line, so one failed request does
        // not fail the page.
        const auto top = ReadClubTopTenAnswer(ask(ClubRequest::ReadClubTopTen, {"0"}));
        const auto members = ReadNumberAnswer(ask(ClubRequest::ReadMemberCount, {"0"}));
        body += Section(Text(kTxtTop10BestRatedPlayers, language),
                        (top ? ClubTopTen(top.value(), language) : NoConnect(language)) +
                            CountLine(kTxtClubMembers, members, language),
                        "club");
        const std::string game = std::to_string(kGameId);
        const auto tour = ReadTourTopTenAnswer(ask(ClubRequest::ReadTourTopTen, {game}), kGameId);
        const auto players = ReadNumberAnswer(ask(ClubRequest::ReadTourPlayerCount, {game}));
        body += Section(Text(kTxtTournamentTopTen, language),
                        (tour ? TourTopTen(tour.value(), language) : NoConnect(language)) +
                            CountLine(kTxtTotalPlayers, players, language),
                        "tournament");
        std::string lists;
        // With the world script paused, the section says the lists are unavailable and none of the
        // three is asked for.
        if (service.paused(QStringLiteral("world"))) {
            lists = "<p class=\"none\">" + HtmlText(Text(kTxtWorldTopTenUnavailable, language)) + "</p>";
        } else {
            lists = "<div class=\"lists\">";
            // Three lists by number, kGameId, kGameId + 100 and kGameId + 300, labelled desktop,
            // phone and accounts; WorldList draws each according to its number.
            const std::pair<int, const TLangText*> worldLists[] = {{kGameId, &kTxtWebListDesktop},
                                                                   {kGameId + 100, &kTxtWebListPhone},
                                                                   {kGameId + 300, &kTxtWebListAccounts}};
            for (const auto& [list, name] : worldLists) {
                const auto rows = ReadWorldListAnswer(ask(ClubRequest::ReadWorldTopTen, {std::to_string(list)}), list);
                const auto games = ReadNumberAnswer(ask(ClubRequest::ReadWorldCount, {std::to_string(list)}));
                lists += "<div class=\"list\" id=\"list-" + std::to_string(list) + "\"><h3>" +
                         HtmlText(Text(*name, language)) + "</h3>" +
                         (rows ? WorldList(rows.value(), list, language) : NoConnect(language)) +
                         CountLine(kTxtNumberOfGames, games, language) + "</div>";
            }
            lists += "</div>";
        }
        body += Section(Text(kTxtWorldTopTen, language), lists, "world");
        std::string chat;
        if (service.paused(QStringLiteral("chat"))) {
            chat = "<p class=\"none\">" + HtmlText(Text(kTxtChatUnavailable, language)) + "</p>";
        } else {
            // The chat board is read as a world list under kChatListNumber; the club's page draws
            // at most kClubPageChatLines of its messages.
            const auto board = ReadWorldListAnswer(ask(ClubRequest::ReadWorldTopTen, {chatList}), kChatListNumber);
            chat = board ? ChatBoard(board.value(), kClubPageChatLines, language) : NoConnect(language);
            chat += "<p><a href=\"/chat\">" + HtmlText(Text(kTxtVyxGamesChat, language)) + "</a></p>";
        }
        body += Section(Text(kTxtVyxChat, language), chat, "chat");
        answer.body = Document(language, Text(kTxtClubTitle, language), body);
        return answer;
    }

    if (path == QLatin1String("/chat")) {
        std::string chat;
        if (service.paused(QStringLiteral("chat"))) {
            chat = "<p class=\"none\">" + HtmlText(Text(kTxtChatUnavailable, language)) + "</p>";
        } else {
            const auto board = ReadWorldListAnswer(ask(ClubRequest::ReadWorldTopTen, {chatList}), kChatListNumber);
            // The chat page draws all ten slots the board holds.
            chat = board ? ChatBoard(board.value(), 10, language) : NoConnect(language);
        }
        answer.body = Document(language, Text(kTxtVyxGamesChat, language),
                               Section(Text(kTxtVyxGamesChat, language), chat, "chat"));
        return answer;
    }

    // A member's page.
    const QString asked = path.mid(kPlayerPrefix.size());
    const std::string askedText = asked.toStdString();
    const std::string unknownTitle = Text(kTxtUnknownPlayer, language);
    const std::string unknown =
        "<p>" + HtmlText(Text(kTxtWebUnknownMember, language)) + " <b>" + HtmlText(askedText) + "</b></p>";
    // Whatever follows "/player/" is the nick. Over 40 characters, or any result but 3 from
    // ValidateAccountText, answers 404 without touching the database.
    if (asked.size() > 40 || ValidateAccountText(askedText, AccountTextKind::Nick) != 3)
        return NotFoundPage(language, unknownTitle, unknown);
    const auto card = ReadPublicProfile(db, asked, QString::fromStdString(catalogue.gamePrefix()), kGameId);
    // A failed read is a 503 page and is not kept; a read that finds no member gives a 404.
    if (!card) {
        WebAnswer failed = NotFoundPage(language, Text(kTxtNoConnect, language), NoConnect(language));
        failed.status = 503;
        return failed;
    }
    if (!card.value()) return NotFoundPage(language, unknownTitle, unknown);
    const PublicProfile& member = *card.value();
    const std::string nick = member.nick.toStdString();

    const auto row = [](const std::string& label, const std::string& valueHtml) {
        return "<tr><th>" + HtmlText(label) + "</th><td>" + valueHtml + "</td></tr>";
    };
    const bool man = member.sex == QLatin1String("M");
    // A photo is linked only when photo() could serve that nick and the file exists; otherwise the
    // game's placeholder for the member's sex is shown.
    const bool hasPhoto =
        IsPhotoNick(member.nick) && QFile::exists(m_photos.filePath(member.nick + QStringLiteral(".jpg")));
    const std::string photo =
        hasPhoto ? "/photos/" + PathPart(nick) + ".jpg" : std::string("/img/") + (man ? "GAcNoM" : "GAcNoF") + ".png";
    const std::string country2 = member.country2.toStdString();
    std::string country = FlagImage(country2, language);
    const std::string countryName = CountryNameIn(country2, language);
    // When the flag code has no country name, country1 is shown as the chat shows it.
    country += " " + HtmlText(countryName.empty() ? ChatShownText(member.country1.toStdString()) : countryName);

    std::string facts = "<table>";
    facts += row(Label(kTxtNick2, language), "<b>" + HtmlText(nick) + "</b>");
    facts += row(Label(kTxtCity2, language), HtmlText(member.city.toStdString()));
    facts += row(Label(kTxtCountry2, language), country);
    // Any sex other than "M" is shown as a woman, as FaceImage does.
    facts += row(Label(kTxtSex2, language),
                 FaceImage(man ? "M" : "W", language) + " " + HtmlText(Text(man ? kTxtMale : kTxtFemale, language)));
    facts += row(Label(kTxtRegistration2, language), HtmlText(member.dater.toStdString()));
    facts += "</table>";
    std::string body = Section(Text(kTxtInformationAboutPlayer, language) + nick,
                               "<div class=\"card\"><img class=\"photo\" src=\"" + HtmlText(photo) + "\" alt=\"" +
                                   HtmlText(nick) + "\"><div class=\"facts\">" + facts + "</div></div>",
                               "member");

    std::string results;
    if (member.hasRecord) {
        // The place is asked for by the member's rating in the wire's float format; a failed
        // answer drops only the place row.
        const auto place = ReadNumberAnswer(ask(ClubRequest::ReadPlaceOfRating, {WireFloat(member.rating)}));
        results = "<table>";
        results += row(Label(kTxtRating2, language), HtmlText(FormatRating3(member.rating)));
        if (place) results += row(Label(kTxtPlace2, language), std::to_string(place.value()));
        results += row(Label(kTxtInTotalRounds, language), std::to_string(member.kon));
        results += row(Label(kTxtInTotalOfPrizes, language), std::to_string(member.win));
        results += row(Label(kTxtInTotalOfPenalties, language), std::to_string(member.won));
        results += row(Label(kTxtInTotalOfDrawnGames, language), std::to_string(member.nih));
        results += row(Label(kTxtMyBestScore, language), std::to_string(member.best));
        results += "</table>";
    } else {
        // A member without a record shows only a row of zero rounds.
        results = "<table>" + row(Label(kTxtInTotalRounds, language), "0") + "</table>";
    }
    body += Section(Text(kTxtMyResults, language), results, "results");
    if (member.inTournament) {
        body += Section(Text(kTxtWorldTournament, language),
                        "<table>" + row(Label(kTxtRating2, language), HtmlText(PlainNumber(member.tourRating))) +
                            row(Label(kTxtPlace2, language), std::to_string(member.tourPlace)) + "</table>",
                        "tournament");
    }

    // The member's info is asked for by nick with "0" as the second value; a failed answer leaves
    // out the whole about section.
    const auto info = ReadInfoAnswer(ask(ClubRequest::ReadInfo, {nick, "0"}));
    if (info) {
        const TInfo14& i = info.value();
        const std::pair<const TLangText*, const std::string*> fields[] = {{&kTxtWebName, &i.Name1},
                                                                          {&kTxtWebLastName, &i.Name2},
                                                                          {&kTxtWebAbout, &i.About},
                                                                          {&kTxtWebPhone, &i.Telephone},
                                                                          {&kTxtWebEMail, &i.EMailO},
                                                                          {&kTxtWebSite, &i.WebSite},
                                                                          {&kTxtWebSkype, &i.Skype},
                                                                          {&kTxtWebOK, &i.OK},
                                                                          {&kTxtWebVK, &i.VK},
                                                                          {&kTxtWebTelegram, &i.Telegram},
                                                                          {&kTxtWebFacebook, &i.FaceBook},
                                                                          {&kTxtWebTwitter, &i.Twitter},
                                                                          {&kTxtWebInstagram, &i.Instagramm},
                                                                          {&kTxtWebYouTube, &i.YouTube}};
        std::string about;
        for (const auto& [label, text] : fields) {
            // A field the member left empty is not shown; its text is shown as typed, never as a link.
            if (QString::fromStdString(*text).trimmed().isEmpty()) continue;
            about += row(Label(*label, language), HtmlText(*text));
        }
        // The section appears only when at least one field has non-blank text.
        if (!about.empty()) body += Section(Text(kTxtAboutMe, language), "<table>" + about + "</table>", "about");
    }
    answer.body = Document(language, Text(kTxtInformationAboutPlayer, language) + nick, body);
    return answer;
}

Language LanguageOfAcceptLanguage(std::string_view header) {
    // Picks the highest-weighted of the four known languages named in the header and falls back to
    // English when none is named with a positive weight.
    static const std::pair<std::string_view, Language> kKnown[] = {
        {"en", Language::English}, {"ru", Language::Russian}, {"de", Language::German}, {"fr", Language::French}};
    std::optional<Language> best;
    double bestWeight = 0;
    // Only the first 512 bytes are read, which bounds the work for any header a client sends.
    const QString text =
        QString::fromLatin1(header.data(), static_cast<qsizetype>(std::min<std::size_t>(header.size(), 512)));
    for (const QString& item : text.split(QLatin1Char(','))) {
        const QStringList parts = item.split(QLatin1Char(';'));
        const QString tag = parts.value(0).trimmed().toLower();
        // A tag without q has weight 1. An unparsable q counts as 0 and drops the tag, as q=0
        // does, and when several q parameters appear the last one wins.
        double weight = 1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString parameter = parts[i].trimmed();
            if (!parameter.startsWith(QLatin1String("q="))) continue;
            bool ok = false;
            weight = parameter.mid(2).toDouble(&ok);
            if (!ok) weight = 0;
        }
        if (weight <= 0) continue;
        // Only the primary subtag counts: "de-AT" is German.
        const QString primary = tag.section(QLatin1Char('-'), 0, 0);
        for (const auto& [code, language] : kKnown) {
            if (primary != QLatin1String(code.data(), static_cast<qsizetype>(code.size()))) continue;
            // A tie keeps the earlier tag: "fr, de" gives French, while "fr;q=0.5, de" gives
            // German.
            if (!best || weight > bestWeight) {
                best = language;
                bestWeight = weight;
            }
        }
    }
    return best.value_or(Language::English);
}

std::string HtmlText(std::string_view text) {
    std::string out;
    // An eighth extra is reserved for the longer entities.
    out.reserve(text.size() + text.size() / 8);
    // Escapes the five characters that matter in text and in quoted attributes; every other byte,
    // UTF-8 included, passes unchanged.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string CountryNameIn(std::string_view flagCode, Language language) {
    // A code the tables do not know gives an empty string, which callers replace with other text.
    const auto names = LookupFlagCode(flagCode);
    if (!names) return {};
    // The tables' own names are English; the other languages' come from the translated table, where it has one.
    if (const auto code = ParseFlagCode(flagCode)) {
        const std::string_view local = LocalCountryName(code->continent, code->number, LanguageIndex(language));
        if (!local.empty()) return std::string(local);
    }
    return std::string(names.value().displayName);
}

}  // namespace korvel::club
