#include <algorithm>
#include "texts/Texts.h"

#include "texts/GuideTexts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel {
namespace {

// The English column, entry by entry, as the program has always listed it.
// clang-format off
const std::vector<std::string_view> kEnglishColumn = {
    "Game", "Single game with PC", "Tournament with PC", "Single network game", "Network tournament",
    "To surrender", "To agree on a drawn game", "To offer a drawn game", "Drawn game", "Save", "Load",
    "Save a history", "Setup", "Exit to menu", "To menu", "Exit", "Club", "Champions",
    "History of network games", "History of UCI-games", "History", "of network games", "of UCI-games",
    "Score", "Help", "About", "The members of club", "Freey", "New player", "Cancel", " on ", "Download",
    "World Top Ten Tournament is temporarily unavailable!", "Chat is temporarily unavailable!",
    "in Apk are temporarily unavailable!", "Google Play are temporarily unavailable!",
    "Information about the player ", "In total rounds:", "In total of prizes:", "In total of penalties:",
    "In total of drawn games:", "General score:", "Rounds in a cycle:", "Prizes in a cycle:",
    "Penalties in a cycle:", "Drawn games in a cycle:", "Score in a cycle:", "Welcome!", "Enter your name:",
    "Enter your password:", "And still time for check...", "Enter IP of server:", "Enter port of a server:",
    "My IP-addresses", "Port", "Incorrect name!", "Passwords do not coincide!", "The incorrect password!",
    "The incorrect IP-address!", "Incorrect port!", "Server / Client", "The server creates game",
    "The client enters game", "Expectation of connection of the contender...",
    "There are no accessible games", "Can`t find ", "The file is incorrect or is absent: ", "The message",
    "You have won!", "You have lost!", "Drawn game!", "You have got in Top10!",
    "You have not got in Top10!", "Place", "Our regrets...", "To leave game?", "To leave in the menu?",
    "The party will be considered lost!", "The score will be lost!", "Yes", "No",
    "Three identical courses!", "You wish to surrender?", "You wish to offer a drawn game?",
    "You agree a drawn game?", "Your opponent has surrendered!",
    "Your opponent has agreed on a drawn game.", "Your opponent has disagreed on a drawn game.", "Computer",
    "The server has interrupted game!", "The client has interrupted game!", "2D The Green marble",
    "2D The Dark blue marble", "2D The Green marble", "2D Turquoise marble", "2D Maple", "2D Mahogany",
    "2D Metal", "2D Sansshit", "3D The Dark blue marble", "3D The Green marble", "3D Grey marble",
    "3D New marble", "3D Maple", "3D Mahogany", "3D Burmese metal", "3D Whitney metal",
    "3D Island of the Wolf paw", "3D Ireland", "3D Stone", "3D Nuts & Bolts", "3D Medieval", "3D Halloween",
    "3D Dessert", "3D China", "3D Africa", "Board:", "Checkers:", "White and red", "Dark blue and red",
    "Yellow and violet", "The first course:", "You", "The contender", "Level of complexity:",
    "At single game with a computer", "Loh", "The beginner", "The fan", "The pro", "Depth: ",
    "To go on diagonals", "Except for tournament with a computer", "Theme:", "Dark blue - green",
    "Red-yellow", "Sound:", "Voice:", "Rain:", "To show time:", "To enabled", "Language:", "English",
    "Russian", "German", "French", "Classical", "Fantasy", "Modern", "The alphabet", "Magnetic", "African",
    "Anna`s stone", "Weapon", "Burmese metal", "Chinese", "Cherry", "Ebony", "Steel wood", "Dessert",
    "Marble", "German wood", "Halloween", "Irish", "Island of the Wolf paw", "Kenyan stone",
    "Salt and pepper", "Medieval", "Nuts & Bolts", "Whitney metal", "Figures 2D:", "Figures 3D:", "Close",
    "Unable to write the result of the game!", "Unable to send a message!", "Send", "Your score",
    "Your place", "Number of games", "Passport", "Nick", "Country", "City", "Sex", "Europe", "Asia",
    "North America", "South America", "Oceania", "Africa", "Male", "Female", "Vyx Games Chat",
    "Last message at the bottom", "Open this window when a new message", "Statistics", "Number of starts",
    "Number of unique starts", "Likes", "Last Like", "Played games with PC", "The Man Won (Quan.)",
    "PC Won (Quan.)", "Drawn games (Quan.)", "The Man Won (Score)", "PC Won (Score)", "Played games Net",
    "This statistic is maintained since version 3.7", "I like this game!", "Your time is up!",
    "Your opponentёs time has expired!", "Rating", "Registration", "Last game",
    "The table is no longer there or the connection to the server has disappeared!",
    "Lost connection with the server!", "Sit at the table:", "My account", "Create an account",
    "The server does not respond!", "Could not create the table!", "Create table", "Key", "Create", "File",
    "already exists!", "Failed to create account on server!", "Failed to create account on disk!",
    "Your account was successfully created!", "Total Players", "Time for reflection:", "minutes", "Refresh",
    "Could not connect to server!", "Repeat?", "There is a game on the rating!",
    "You are not logged in to your account!", "You are logged in to your account!", "My account",
    "My results", "Login to account", "Sign out", "Your account information", "Nick", "Password", "Country",
    "City", "Sex", "Registration", "Hide password", "Play global rating", "Club members: ",
    "Your account has been successfully created!", "The club already has a player with the same Nick!",
    "Could not create account!", "Login failed!", "Information about your games", "Game", "Player",
    "Rating", "Place", "My best score", "Top 10 best rated players", "Create an account", "Save", "Delete",
    "Played cycles", "Vyxs", "Transfer", "Do you really want to transfer to a club member",
    "Transfer is successful!", "You do not have enough Vyxs to transfer!",
    "I can not make an empty transfer!", "There is no club member with that nick!", "You get",
    "Transfer Vyxs", "Transfer amount", "Nick of the club member you want to transfer to", "About me",
    "The chairman", "Refresh", "Copied to clipboard!", "Your name", "Your last name",
    "Brief information about you", "Your phone number", "Your e-mail", "Your web site", "Your skype",
    "Your OK", "Your VK", "Your Telegram", "Your Facebook", "Your Twitter", "Your Instagramm",
    "Your YouTube", "The photo must be in jpg format 200x250 pixels in size!",
    "Failed to upload photo to server!", "This information may be visible to other club members.",
    "Update info", "Refresh photo", "Dedication", "CLUB \"Tessaly\"",
    "Chairman of the club \"Tessaly\" on the game", "Korvel", "Russian draughts", "Refill", "No Connect",
    "No Connect!", "Top 10", "The stored club login could not be read:", "World Top Ten", "Vyx Chat", "World Tournament", "The game for phones", "Released in December 2026",
    "Draughts for everyone",
    "To my father, who taught me to play draughts on a board he made himself.",
    "This service is temporarily unavailable!",
    "Save as PDN", "Open PDN", "PDN Files", "Choose a game:", "The PDN file could not be read: ",
    "The PDN file could not be written: ", "Take back", "Hint", "Opponent`s move:",
    "Can`t write ", "The changed settings were not saved.",
    "E-Mail:", "WORLD OLNILE TOURNAMENT", "Tournament Top Ten",
    // the club's web pages
    "Games on computers", "Games on phones", "Club accounts", "Name", "Last name", "About", "Phone", "E-mail",
    "Web site", "Skype", "OK", "VK", "Telegram", "Facebook", "Twitter", "Instagram", "YouTube",
    "The club has no member with this nick:",
    "Loop", "Unknown",
    "Add Vyxs to Your account", "Add a comment when you pay, simply by inserting it from the clipboard!",
    "In case of payment, Vyxs will be credited to the account within 24 hours.",
    "WORLD STATS",
    "Can`t read ", ": not a file", "The file %1 is too large", "The saved game has fewer than nine lines",
    "Line %1 of the saved game is not 8 characters long",
    "Line %1 of the saved game, character %2, is not a digit from 0 to 4",
    "Line %1 of the saved game, character %2, puts a piece on a light square", "Permission denied",
    "No space left on device", "Read-only file system", "No such file or directory", "Is a directory",
    "Time left",
};
// clang-format on

constexpr Language kAllLanguages[] = {Language::English, Language::Russian, Language::German, Language::French};

std::size_t PositionOf(const TLangText& entry) {
    for (std::size_t i = 0; i < kTextTable.size(); ++i) {
        if (kTextTable[i] == &entry) {
            return i;
        }
    }
    return kTextTable.size();
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead < 0x80) {
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

bool HasCyrillicLetter(std::string_view text) {
    // Cyrillic letters of Russian are U+0401..U+0451: lead bytes 0xD0 and 0xD1 in UTF-8.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xD0 || byte == 0xD1) {
            return true;
        }
    }
    return false;
}

TEST(TextTable, EnglishColumnHoldsEveryEntryInOrder) {
    ASSERT_EQ(kTextTable.size(), kEnglishColumn.size());
    for (std::size_t i = 0; i < kTextTable.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ((*kTextTable[i])[0], kEnglishColumn[i]);
    }
}

TEST(TextTable, EveryEntryHasFourNonEmptyUtf8Texts) {
    for (std::size_t i = 0; i < kTextTable.size(); ++i) {
        for (Language language : kAllLanguages) {
            const std::string text = Lang(*kTextTable[i], language);
            SCOPED_TRACE("entry " + std::to_string(i) + " language " + std::to_string(LanguageIndex(language)));
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(IsValidUtf8(text)) << text;
        }
    }
}

// The guiding texts (hints and lines for a new player) are as complete as the main table.
TEST(GuideTexts, EveryEntryHasFourNonEmptyUtf8Texts) {
    ASSERT_GT(kGuideTextTable.size(), 0u);
    for (std::size_t i = 0; i < kGuideTextTable.size(); ++i) {
        for (Language language : kAllLanguages) {
            const std::string text = Lang(*kGuideTextTable[i], language);
            SCOPED_TRACE("guide entry " + std::to_string(i) + " language " + std::to_string(LanguageIndex(language)));
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(IsValidUtf8(text)) << text;
        }
    }
}

// Pieces are joined without separators of their own ("Can`t find " + file name, " on " between words), so
// a translation must keep the spaces at the ends that the English text has, and add none.
TEST(TextTable, TranslationsKeepTheSpacesAtTheEnds) {
    for (std::size_t i = 0; i < kTextTable.size(); ++i) {
        const std::string_view english = (*kTextTable[i])[0];
        const bool leading = english.front() == ' ';
        const bool trailing = english.back() == ' ';
        for (Language language : kAllLanguages) {
            const std::string text = Lang(*kTextTable[i], language);
            SCOPED_TRACE(text);
            EXPECT_EQ(text.front() == ' ', leading) << "entry " << i;
            EXPECT_EQ(text.back() == ' ', trailing) << "entry " << i;
        }
    }
}

// A Russian text without a single Cyrillic letter is an English text left untranslated; only the
// currency's name and the names of services a member may give in "About me" are the same in every language.
TEST(TextTable, RussianColumnIsTranslated) {
    const std::vector<const TLangText*> sameEverywhere = {&kTxtVyxs,        &kTxtWebSkype,   &kTxtWebTelegram,
                                                          &kTxtWebFacebook, &kTxtWebTwitter, &kTxtWebInstagram,
                                                          &kTxtWebYouTube};
    for (std::size_t i = 0; i < kTextTable.size(); ++i) {
        if (std::find(sameEverywhere.begin(), sameEverywhere.end(), kTextTable[i]) != sameEverywhere.end()) {
            continue;
        }
        EXPECT_TRUE(HasCyrillicLetter((*kTextTable[i])[1])) << "entry " << i << ": " << (*kTextTable[i])[1];
    }
}

TEST(TextTable, NamedEntriesStandInTheirPlaces) {
    struct Case {
        const TLangText* entry;
        std::size_t position;
    };
    const Case cases[] = {
        {&kTxtGame, 0},
        {&kTxtSingleGameWithPC, 1},
        {&kTxtCantFind, PositionOf(kTxtNoAccessibleGames) + 1},
        {&kTxtFileIncorrectOrAbsent, PositionOf(kTxtCantFind) + 1},
        {&kTxtAnnasStone, PositionOf(kTxtAfrican) + 1},
        {&kTxtWeapon, PositionOf(kTxtAnnasStone) + 1},
        {&kTxtDedication, PositionOf(kTxtClubTitle) - 1},
        {&kTxtChairmanOfClub, PositionOf(kTxtClubTitle) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string((*c.entry)[0]));
        EXPECT_EQ(PositionOf(*c.entry), c.position);
    }
}

TEST(TextTable, RepeatedEnglishTextsAreSeparateEntries) {
    const std::pair<const TLangText*, const TLangText*> pairs[] = {
        {&kTxtGame, &kTxtGame2}, {&kTxtSave, &kTxtSave2},       {&kTxtMyAccount, &kTxtMyAccount2},
        {&kTxtNick, &kTxtNick2}, {&kTxtRefresh, &kTxtRefresh2}, {&kTxtBoard2DGreenMarble, &kTxtBoard2DGreenMarble2},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string((*first)[0]));
        EXPECT_LT(PositionOf(*first), PositionOf(*second));
        EXPECT_LT(PositionOf(*second), kTextTable.size());
        EXPECT_EQ((*first)[0], (*second)[0]);
    }
}

// Translations that other windows and the saved files rely on word for word.
TEST(TextTable, FixedTranslations) {
    struct Case {
        const TLangText* entry;
        TLangText expected;
    };
    const Case cases[] = {
        {&kTxtComputer, {"Computer", "Компьютер", "Computer", "Ordinateur"}},
        {&kTxtYou, {"You", "Вы", "Sie", "Vous"}},
        {&kTxtPassport, {"Passport", "Паспорт", "Reisepass", "Passeport"}},
        {&kTxtIncorrectIpAddress,
         {"The incorrect IP-address!", "Неверный IP-адрес!", "Falsche IP-Adresse!", "La IP-adresse incorrecte!"}},
        {&kTxtEurope, {"Europe", "Европа", "Europa", "Europe"}},
        {&kTxtAsia, {"Asia", "Азия", "Asien", "Asie"}},
        {&kTxtNorthAmerica, {"North America", "Северная Америка", "Nordamerika", "Amérique du Nord"}},
        {&kTxtSouthAmerica, {"South America", "Южная Америка", "Südamerika", "Amérique du Sud"}},
        {&kTxtOceania, {"Oceania", "Океания", "Ozeanien", "Océanie"}},
        {&kTxtAfrica, {"Africa", "Африка", "Afrika", "Afrique"}},
        {&kTxtSetup, {"Setup", "Настройки", "Setup", "Setup"}},
        {&kTxtGameTitle, {"Korvel", "Корвель", "Korvel", "Korvel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected[0]));
        EXPECT_EQ(*c.entry, c.expected);
    }
}

TEST(TextTable, ClubLinesNameTheClubInEveryLanguage) {
    for (Language language : kAllLanguages) {
        EXPECT_NE(Lang(kTxtClubTitle, language).find(kClubBrand), std::string::npos);
        EXPECT_NE(Lang(kTxtChairmanOfClub, language).find(kClubBrand), std::string::npos);
    }
}

TEST(Language, FontCharsetIsCyrillicOnlyForRussian) {
    EXPECT_EQ(FontCharset(Language::English), 238);
    EXPECT_EQ(FontCharset(Language::Russian), 204);
    EXPECT_EQ(FontCharset(Language::German), 238);
    EXPECT_EQ(FontCharset(Language::French), 238);
}

TEST(Language, StoredBytesMapToLanguages) {
    EXPECT_EQ(LanguageFromIndex(0), Language::English);
    EXPECT_EQ(LanguageFromIndex(1), Language::Russian);
    EXPECT_EQ(LanguageFromIndex(2), Language::German);
    EXPECT_EQ(LanguageFromIndex(3), Language::French);
    EXPECT_EQ(LanguageFromIndex(4), std::nullopt);
    EXPECT_EQ(LanguageFromIndex(-1), std::nullopt);
}

}  // namespace
}  // namespace korvel
