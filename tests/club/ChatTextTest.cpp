#include <gtest/gtest.h>

#include "club/ChatText.h"

namespace korvel {
namespace {

TEST(ChatText, CharactersOutsideTheAllowedOnesBecomeUnderscores) {
    const struct {
        const char* typed;
        const char* sent;
    } rows[] = {
        {"   ", "___"},
        {"Hello, world!", "Hello,_world!"},
        {"say \"hi\"; ok", "say__hi___ok"},
        {"Привет, Ёжик", "Привет,_Ёжик"},
        {"a*b$c#d~e&f", "a_b_c_d_e_f"},
        {"tab\there", "tab_here"},
        {"€5 ✓", "_5__"},
        {"(why?) me@home.", "(why?)_me@home."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(SanitizeChatText(row.typed), row.sent);
        // What leaves is shown with spaces where the underscores are.
        EXPECT_EQ(ChatShownText(SanitizeChatText(row.typed)).find('_'), std::string::npos);
    }
    EXPECT_EQ(SanitizeChatText("\xff\xfe"), "__");
}

TEST(ChatText, TimeTagIsFixedWhateverTheLocale) {
    EXPECT_EQ(ChatTimeTag({9, 5, 7, 3, 2, 2026}), "09:05:07_03.02.2026_Korvel");
    EXPECT_EQ(ChatTimeTag({23, 59, 0, 31, 12, 2025}, "Russian draughts"), "23:59:00_31.12.2025_Russian_draughts");
    // No space survives: the record is split at spaces on the board.
    EXPECT_EQ(ChatTimeTag({1, 2, 3, 4, 5, 2026}, "A b\tc").find(' '), std::string::npos);
}

TEST(ChatText, HeaderLineAndNextNumber) {
    TVyxRecord m;
    m.Score = 41;
    m.Nick = "Nord";
    m.City = "Krasnodar";
    m.R08 = "4.0";
    m.R09 = "09:05:07_03.02.2026_Korvel";
    EXPECT_EQ(ChatHeaderLine(m), "Krasnodar : 09:05:07 03.02.2026 Korvel 4.0 : Nord");
    EXPECT_EQ(NextChatNumber(m), 42);
    EXPECT_EQ(NextChatNumber(TVyxRecord{}), 1);  // an empty board
}

TEST(ChatText, MessageWithoutItsTextShowsNoText) {
    TVyxRecord m;
    m.R10 = "Good_game!";
    EXPECT_EQ(ChatMessageText(m), "Good game!");
    m.R10 = TVyxRecord{}.R10;  // the record ended before its text
    EXPECT_EQ(ChatMessageText(m), "");
}

}  // namespace
}  // namespace korvel
