// The local user file: where it lies, and what its reader takes and refuses.

#include <gtest/gtest.h>

#include "club/UserFile.h"
#include "storage/Cp1251.h"

namespace korvel {
namespace {

TEST(UserFile, LiesInTheParentOfTheProgramFolder) {
    const struct {
        const char* program;
        const char* file;
    } cases[] = {
        {"/games/Korvel", "/games/VyxUser.vyx"},
        {"/games/Korvel/", "/games/VyxUser.vyx"},
        {"/Korvel", "/VyxUser.vyx"},
        {"/", "/VyxUser.vyx"},  // a program at the top keeps the file in that same top folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(UserFilePath(c.program), std::filesystem::path(c.file));
    }
}

TEST(UserFile, RoundTripsACyrillicNickInTheCodePage) {
    const StoredLogin login{"Север", "k#X$ 9"};
    const std::string bytes = FormatUserFile(login);
    EXPECT_EQ(bytes, "Vyx User File\r\n" + Utf8ToCp1251("Север") + "\r\nk#X$ 9\r\n");
    const auto read = ParseUserFile(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().nick, login.nick);
    EXPECT_EQ(read.value().codedPassword, login.codedPassword);
}

TEST(UserFile, RefusesWhatIsNotALogin) {
    for (const char* bytes : {"", "Vyx User File", "Vyx User File\r\n\r\ncoded\r\n", "Vyx User File\r\nnick\r\n",
                              "VYX USER FILE\r\nnick\r\ncoded\r\n"}) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(ParseUserFile(bytes).ok());
    }
}

}  // namespace
}  // namespace korvel
