// The club's web pages, read from the real club server after members, results, the tournament, the world
// lists and the chat were written through the club's own requests.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>

#include "ClubPages.h"
#include "ClubServerFixture.h"
#include "LocalCountryNames.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

// Each row pairs an Accept-Language header with the language the test expects: the highest q among
// the four wins ("en;q=0.5, fr;q=0.8" gives French), other languages and "*" are passed over, q=0
// rules a language out, a tie goes to the earlier entry, and an empty or unreadable header gives
// English.
TEST(ClubPagesLanguage, TheBrowsersFavouriteOfTheFourLanguages) {
    const struct {
        const char* header;
        Language language;
    } rows[] = {
        {"", Language::English},
        {"ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7", Language::Russian},
        {"de", Language::German},
        {"fr-CA", Language::French},
        {"en;q=0.5, fr;q=0.8", Language::French},
        {"ja, de;q=0.3", Language::German},
        {"ja, zh", Language::English},
        {"RU", Language::Russian},
        {"ru;q=0, de;q=0.1", Language::German},
        {"de;q=0.7, fr;q=0.7", Language::German},
        {"*, ru;q=0.2", Language::Russian},
        {"ru;q=abc", Language::English},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        EXPECT_EQ(LanguageOfAcceptLanguage(row.header), row.language);
    }
}

TEST(ClubPagesText, EscapesWhatHtmlReads) {
    // Both angle brackets and the double quote become entities.
    EXPECT_EQ(HtmlText("<script>alert(\"x\")</script>"), "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;");
    // The ampersand and the single quote are escaped too.
    EXPECT_EQ(HtmlText("Tom & Jerry's"), "Tom &amp; Jerry&#39;s");
    // Non-ASCII text passes through unchanged.
    EXPECT_EQ(HtmlText("Москва"), "Москва");
}

TEST(ClubPagesText, CountryNamesOfFlagCodes) {
    // A flag code is a group and a number; "1-001" is Russia in English.
    EXPECT_EQ(CountryNameIn("1-001", Language::English), "Russia");
    EXPECT_EQ(CountryNameIn("5-011", Language::English), "New Zealand");
    // The Russian name is whatever the local table holds for group 5, number 11 at index 1, so the
    // test compares against the table instead of spelling it.
    EXPECT_EQ(CountryNameIn("5-011", Language::Russian), std::string(LocalCountryName(5, 11, 1)));
    EXPECT_NE(CountryNameIn("5-011", Language::Russian), "New Zealand");
    // An unknown group and text that is no flag code both give an empty name.
    EXPECT_EQ(CountryNameIn("9-001", Language::English), "");
    EXPECT_EQ(CountryNameIn("<b>", Language::English), "");
}

QByteArray Jpeg(int width, int height) {
    // A solid-colour image encoded as JPEG in memory serves as the member's uploaded photo.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg");
    return bytes;
}

// A club with something on every page.
class ClubPagesTest : public ClubServerFixture {
protected:
    void SetUp() override {
        ClubServerFixture::SetUp();
        // When the fixture could not start the server, no data is written.
        if (HasFatalFailure()) return;
        // amber wins, jade loses: amber heads the club's top ten.
        createMember("amber", "secret1");
        createMember("jade", "secret2");
        login(*m_client, "amber", "secret1");
        // amber wins and jade loses one rated game each, which gives the ratings 1,001 and -0,999
        // the pages are expected to show.
        ASSERT_EQ(playRated(*m_client, "amber", "secret1", Won).second, "$1ok#");
        auto jade = newClient();
        login(*jade, "jade", "secret2");
        ASSERT_EQ(playRated(*jade, "jade", "secret2", Lost).second, "$1ok#");
        // Quotes, a script tag and an ampersand in the profile check that the member page escapes
        // what was typed.
        ASSERT_EQ(m_client->call(R::SaveInfo,
                                 {"amber", "0", "Anna", "O'Hara \"Q\"", "<script>alert(1)</script> Люблю шашки & чай",
                                  "", "anna@mail.example", "", "", "", "", "", "", "", "", ""}),
                  "$1ok#");
        // The upload's reply body contains "Ok" when the photo was taken.
        ASSERT_TRUE(m_client->upload("amber.jpg", Jpeg(200, 250)).body.contains("Ok"));
        // The tournament: a Cyrillic participant and amber.
        ASSERT_EQ(m_client->call(R::CreateTourParticipant, {"24", "Борис", "2-005", "Тула", "M", "b@a.org", kKeyBoris,
                                                            "01.02.2026", "1000", "0", "02.02.2026", "0", "0", "#"}),
                  "$1ok#");
        ASSERT_EQ(m_client->call(R::CreateTourParticipant, {"24", "amber", "1-001", "Ostal", "W", "a@a.org", kKeyAmber,
                                                            "01.02.2026", "1000", "0", "02.02.2026", "0", "0", "#"}),
                  "$1ok#");
        rememberSecret(kKeyBoris);
        rememberSecret(kKeyAmber);
        // A world list entry under a passport and the chat.
        ASSERT_EQ(m_client->call(R::WriteWorldEntry, {"24", "Олег", "Киев", "1-046", "7", "M", "4.0", "#", "#"}),
                  "$1#");
        // Twelve chat lines, message_1 to message_12; the seconds use i % 10, so message_8 is sent
        // at 12:00:08, and message_10 to message_12 at 12:00:00 to 12:00:02.
        for (int i = 1; i <= 12; ++i)
            ASSERT_EQ(m_client->call(R::WriteWorldEntry, {"100", "Вера", "Омск", "1-001", "0", "W", "4.0",
                                                          "12:00:0" + std::to_string(i % 10) + "_16.12.2026_Korvel",
                                                          "message_" + std::to_string(i)}),
                      "$1#");
        // A thirteenth chat line with script in it is the newest one.
        ASSERT_EQ(m_client->call(R::WriteWorldEntry, {"100", "Вера", "Омск", "1-001", "0", "W", "4.0",
                                                      "12:01:00_16.12.2026_Korvel", "<script>alert('chat')</script>"}),
                  "$1#");
    }

    // A page, checked for what every page must be: HTML with a policy that runs no script, kept briefly.
    std::string page(const QString& path, const QByteArray& language = {}, int status = 200) {
        // Every page is checked for the same headers, and its HTML is returned for the test's own
        // checks.
        const HttpReply reply = m_client->get(path, language);
        EXPECT_EQ(reply.status, status) << path.toStdString();
        EXPECT_TRUE(reply.contentType.startsWith("text/html")) << reply.contentType.toStdString();
        const QByteArray policy = reply.header("Content-Security-Policy");
        // The policy denies everything by default and names no script source, so a script that
        // slipped through could not run.
        EXPECT_TRUE(policy.contains("default-src 'none'")) << policy.toStdString();
        EXPECT_FALSE(policy.contains("script-src")) << policy.toStdString();
        EXPECT_FALSE(policy.contains("unsafe")) << policy.toStdString();
        // Pages differ by language, so caches must keep one copy per Accept-Language.
        EXPECT_EQ(reply.header("Vary"), "Accept-Language");
        // Only a 200 page is checked for the five-second public cache; a 404 page may carry any
        // caching header.
        if (status == 200) {
            EXPECT_EQ(reply.header("Cache-Control"), "public, max-age=5");
        }
        const std::string html = reply.body.toStdString();
        EXPECT_EQ(html.find("<script"), std::string::npos) << path.toStdString();
        // Whitespace followed by "on", letters and "=" matches any event handler attribute, such
        // as onclick=.
        EXPECT_FALSE(QString::fromStdString(html).contains(QRegularExpression(QStringLiteral("\\son[a-z]+="))))
            << "an event handler attribute";
        return html;
    }

    // The tournament keys, written with the participants and reused by reads that need them.
    static constexpr const char* kKeyBoris = "BorisKey1234567890abcdef";
    static constexpr const char* kKeyAmber = "AmberKey1234567890abcdef";
};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each find, so overlapping occurrences are counted
    // too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ClubPagesTest, TheClubPageShowsTheListsTheGameReads) {
    const std::string html = page(QStringLiteral("/"));
    // The club's top ten in its order, each nick a link to the member's page, with the game's rating text.
    const auto amber = html.find("<a href=\"/player/amber\">amber</a>");
    const auto jade = html.find("<a href=\"/player/jade\">jade</a>");
    ASSERT_NE(amber, std::string::npos) << html;
    ASSERT_NE(jade, std::string::npos);
    // amber comes before jade because the top ten is ordered by rating.
    EXPECT_LT(amber, jade);
    // The rating is written with a decimal comma, as the game writes it.
    EXPECT_NE(html.find("1,001"), std::string::npos) << "amber's rating as the game writes it";
    EXPECT_NE(html.find("-0,999"), std::string::npos);
    EXPECT_NE(html.find("Club members: 2"), std::string::npos);
    // The tournament, a Cyrillic nick and city, and its players.
    EXPECT_NE(html.find("Борис"), std::string::npos);
    EXPECT_NE(html.find("Тула"), std::string::npos);
    // The count covers both participants, Борис and amber.
    EXPECT_NE(html.find("Total Players: 2"), std::string::npos);
    EXPECT_NE(html.find("/flags/2-005.png"), std::string::npos);
    // The computers' world list with its flag; three lists with their counts.
    EXPECT_NE(html.find("Олег"), std::string::npos);
    EXPECT_NE(html.find("/flags/1-046.png"), std::string::npos);
    // Each of the three lists on the page shows its own game count.
    EXPECT_EQ(Count(html, "Number of games: "), 3u);
    // The newest five chat lines, the newest at the bottom, a message's HTML as text.
    const auto older = html.find("message 12");
    const auto newest = html.find("&lt;script&gt;alert(&#39;chat&#39;)&lt;/script&gt;");
    ASSERT_NE(older, std::string::npos);
    ASSERT_NE(newest, std::string::npos);
    EXPECT_LT(older, newest);
    EXPECT_EQ(html.find("message 8<"), std::string::npos) << "only five lines";
    // Nothing of the accounts beyond what the pages show.
    EXPECT_EQ(html.find("club.org"), std::string::npos) << "an e-mail";
}

TEST_F(ClubPagesTest, TheChatPageIsTheBoardNewestAtTheBottom) {
    const std::string html = page(QStringLiteral("/chat"));
    std::vector<std::size_t> at;
    // The board holds ten lines, messages 4 to 12 and the script line, which must all appear in
    // the order they were written.
    for (int i = 4; i <= 12; ++i) {
        at.push_back(html.find("message " + std::to_string(i) + "<"));
        ASSERT_NE(at.back(), std::string::npos) << i;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(html.find("message 3<"), std::string::npos) << "the board holds ten messages";
    EXPECT_LT(at.back(), html.find("&lt;script&gt;"));
    // One chat line shows the city, the time and date split at the underscore, the entry's
    // version, and the nick.
    EXPECT_NE(html.find("Омск : 12:00:08 16.12.2026 Korvel 4.0 : Вера"), std::string::npos) << html;
    // The entry's "W" shows the woman's face icon.
    EXPECT_NE(html.find("/img/FaceWoman16.png"), std::string::npos);
}

TEST_F(ClubPagesTest, AMembersPageShowsWhatOthersMaySee) {
    const std::string html = page(QStringLiteral("/player/amber"));
    EXPECT_NE(html.find("<img class=\"photo\" src=\"/photos/amber.jpg\""), std::string::npos) << html;
    EXPECT_NE(html.find("Ostal"), std::string::npos);
    EXPECT_NE(html.find("Russia"), std::string::npos);
    EXPECT_NE(html.find("/flags/1-001.png"), std::string::npos);
    EXPECT_NE(html.find("01.02.2026"), std::string::npos) << "the registration date as the game wrote it";
    EXPECT_NE(html.find("1,001"), std::string::npos);
    // One rated game won gives one round, one prize and first place.
    EXPECT_NE(html.find("In total rounds:</th><td>1<"), std::string::npos);
    EXPECT_NE(html.find("In total of prizes:</th><td>1<"), std::string::npos);
    EXPECT_NE(html.find("Place:</th><td>1<"), std::string::npos);
    EXPECT_NE(html.find("id=\"tournament\""), std::string::npos) << "amber is in the tournament too";
    // "About me" as typed, escaped; the e-mail only because amber put it there.
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; Люблю шашки &amp; чай"), std::string::npos) << html;
    EXPECT_NE(html.find("O&#39;Hara &quot;Q&quot;"), std::string::npos);
    EXPECT_NE(html.find("anna@mail.example"), std::string::npos);
    EXPECT_EQ(html.find("amber@club.org"), std::string::npos) << "the account's e-mail";
    // An empty field leaves out its label as well as its value.
    EXPECT_EQ(html.find("Phone"), std::string::npos) << "a field amber left empty";
    // Any case of the nick finds the member.
    EXPECT_NE(page(QStringLiteral("/player/AMBER")).find("Ostal"), std::string::npos);

    // jade has no photo: the game's picture for his sex, and no tournament.
    const std::string jade = page(QStringLiteral("/player/jade"));
    // Without a photo, the page shows the game's picture for a man instead.
    EXPECT_NE(jade.find("src=\"/img/GAcNoM.png\""), std::string::npos);
    EXPECT_EQ(jade.find("id=\"tournament\""), std::string::npos);
    // With no "about me" text, the section is left out.
    EXPECT_EQ(jade.find("id=\"about\""), std::string::npos);
}

TEST_F(ClubPagesTest, AnUnknownNickIsShownAsText) {
    // Unknown nicks include escaped script, a quote, a Cyrillic name and an empty nick; each is
    // answered with 404 and the page that names the nick.
    for (const char* path : {"/player/%3Cscript%3Ealert(1)%3C%2Fscript%3E", "/player/nobody", "/player/a%22b",
                             "/player/%D0%98%D0%B2%D0%B0%D0%BD", "/player/"}) {
        SCOPED_TRACE(path);
        const std::string html = page(QString::fromLatin1(path), {}, 404);
        EXPECT_NE(html.find("The club has no member with this nick:"), std::string::npos);
    }
    const std::string html = page(QStringLiteral("/player/%3Cscript%3Ealert(1)%3C%2Fscript%3E"), {}, 404);
    // The decoded nick is shown as text, with its angle brackets escaped.
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

TEST_F(ClubPagesTest, PagesSpeakTheBrowsersLanguage) {
    const struct {
        const char* accept;
        const char* lang;
        Language language;
    } rows[] = {
        {"en-GB,en;q=0.9", "en", Language::English},
        {"ru-RU,ru;q=0.9,en;q=0.5", "ru", Language::Russian},
        {"de-DE,de;q=0.9", "de", Language::German},
        {"fr-FR,fr;q=0.9", "fr", Language::French},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.accept);
        const std::string html = page(QStringLiteral("/"), row.accept);
        // The html tag's lang attribute names the chosen language.
        EXPECT_NE(html.find(std::string("<html lang=\"") + row.lang + "\">"), std::string::npos);
        // The headings are compared with the escaped translations, so a translation containing an
        // ampersand or quote still matches.
        EXPECT_NE(html.find(HtmlText(Lang(kTxtTop10BestRatedPlayers, row.language))), std::string::npos);
        EXPECT_NE(html.find(HtmlText(Lang(kTxtTournamentTopTen, row.language))), std::string::npos);
    }
    const std::string ru = page(QStringLiteral("/player/jade"), "ru");
    // The Russian page shows jade's sex in Russian.
    EXPECT_NE(ru.find("Мужской"), std::string::npos) << ru;
    // The country in the reader's language (jade is from Russia, "1-001").
    for (const Language language : {Language::Russian, Language::German, Language::French}) {
        // The country name is taken from the local table at the index of each language.
        const std::string_view local = LocalCountryName(1, 1, LanguageIndex(language));
        ASSERT_FALSE(local.empty());
        const char* accept = language == Language::Russian ? "ru" : language == Language::German ? "de" : "fr";
        EXPECT_NE(page(QStringLiteral("/player/jade"), accept).find(HtmlText(std::string(local))), std::string::npos)
            << local;
    }
}

TEST_F(ClubPagesTest, APopularPageIsReadOnceInItsLifetime) {
    QElapsedTimer clock;
    clock.start();
    const std::string before = page(QStringLiteral("/chat"));
    ASSERT_EQ(m_client->call(R::WriteWorldEntry, {"100", "Вера", "Омск", "1-001", "0", "W", "4.0",
                                                  "12:02:00_16.12.2026_Korvel", "fresh_news"}),
              "$1#");
    // The chat line written between the two reads must not show on the second one while the kept
    // page lives.
    const std::string kept = page(QStringLiteral("/chat"));
    // The page is kept for five seconds: read again within them it is the same page.
    if (clock.elapsed() < 4000) {
        EXPECT_EQ(kept, before);
    }
    EXPECT_EQ(before.find("fresh news"), std::string::npos);
    // Another language is another page.
    EXPECT_NE(page(QStringLiteral("/chat"), "ru").find("fresh news"), std::string::npos);
}

TEST_F(ClubPagesTest, PicturesAreBoundedAndCacheable) {
    // Rows cover known and unknown flags, the game's pictures, photos and the stylesheet; encoded
    // "../" paths and a name starting with a dot are refused with 404.
    const struct {
        const char* path;
        int status;
        const char* mime;
    } rows[] = {
        {"/flags/1-001.png", 200, "image/png"},
        {"/flags/6-054.png", 200, "image/png"},
        {"/flags/6-055.png", 404, nullptr},
        {"/flags/7-001.png", 404, nullptr},
        {"/flags/..%2F..%2Fx.png", 404, nullptr},
        {"/img/FaceMan16.png", 200, "image/png"},
        {"/img/GAcNoF.png", 200, "image/png"},
        {"/img/Earth48.png", 404, nullptr},
        {"/photos/amber.jpg", 200, "image/jpeg"},
        {"/photos/jade.jpg", 404, nullptr},
        {"/photos/..%2Fclub.sqlite", 404, nullptr},
        {"/photos/.amber.jpg", 404, nullptr},
        {"/club.css", 200, "text/css"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const HttpReply reply = m_client->get(QString::fromLatin1(row.path));
        EXPECT_EQ(reply.status, row.status);
        // Refused rows are checked for their status only.
        if (row.status != 200) continue;
        EXPECT_TRUE(reply.contentType.startsWith(row.mime)) << reply.contentType.toStdString();
        EXPECT_TRUE(reply.header("Cache-Control").startsWith("public, max-age="))
            << reply.header("Cache-Control").toStdString();
        // nosniff keeps browsers from treating a picture as another content type.
        EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff");
        EXPECT_FALSE(reply.body.isEmpty());
    }
    // The photo is the member's own bytes.
    EXPECT_EQ(m_client->get(QStringLiteral("/photos/amber.jpg")).body,
              m_client->get(QStringLiteral("/club/photos/amber.jpg")).body);
    // Pages answer GET only, and take no body.
    EXPECT_EQ(m_client->postRaw(QStringLiteral("/"), "").status, 404);
    EXPECT_EQ(m_client->postRaw(QStringLiteral("/"), "x=1").status, 413);
}

}  // namespace
}  // namespace korvel::club::test
