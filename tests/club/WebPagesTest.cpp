#include "club/WebPages.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(WebPages, AMembersPathKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(MemberPagePath("amber"), "/player/amber");
    EXPECT_EQ(MemberPagePath("Bob(1)?"), "/player/Bob%281%29%3F");
    EXPECT_EQ(MemberPagePath("a/../b"), "/player/a%2F..%2Fb");
    EXPECT_EQ(MemberPagePath("Иван"), "/player/%D0%98%D0%B2%D0%B0%D0%BD");
    EXPECT_EQ(MemberPagePath("<x y>"), "/player/%3Cx%20y%3E");
}

TEST(WebPages, PagesOnlyOnTheClubsWebHost) {
    const struct {
        const char* club;
        const char* page;  // nullptr: no page
    } rows[] = {
        {"http://127.0.0.1:8424/club/help", "http://127.0.0.1:8424/player/amber"},
        {"HTTPS://club.example/club/world", "https://club.example/player/amber"},
        {"http://club.example", "http://club.example/player/amber"},
        {"http://club.example?x=1", "http://club.example/player/amber"},
        {"http://[::1]:8424/club/", "http://[::1]:8424/player/amber"},
        {"ftp://club.example/club/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http:///club/", nullptr},
        {"http://user@evil.example/", nullptr},
        {"http://club example/", nullptr},
        {"club.example/club/", nullptr},
        {"", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.club);
        const auto page = MemberPageAddress(row.club, "amber");
        if (row.page) {
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(*page, row.page);
        } else {
            EXPECT_FALSE(page.has_value());
        }
    }
    EXPECT_EQ(ClubPageAddress("http://127.0.0.1:8424/club/help", "/"), "http://127.0.0.1:8424/");
}

}  // namespace
}  // namespace korvel
