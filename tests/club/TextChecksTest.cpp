#include "club/TextChecks.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(TextChecks, AccountFields) {
    using K = AccountTextKind;
    struct Row {
        const char* text;
        K kind;
        int result;
    };
    const Row rows[] = {
        {"", K::Nick, 1},
        {"a", K::Nick, 1},
        {"ab", K::Nick, 3},
        {"amber_(1)!?,.-@", K::Nick, 1},  // 15 characters
        {"amber_(1)!?", K::Nick, 3},
        {"Иван", K::Nick, 1},  // only the city may hold Cyrillic letters
        {"Москва", K::City, 2},
        {"Saint-Petersbur", K::City, 3},
        {"Saint-Petersburg", K::City, 1},
        {"New York", K::City, 1},  // the space is not allowed
        {"abc", K::Password, 1},
        {"abcd", K::Password, 3},
        {"abcdefghijkl", K::Password, 3},
        {"abcdefghijklm", K::Password, 1},
        {"пароль", K::Password, 1},
        {"a@b", K::EMail, 3},
        {"@ab", K::EMail, 1},
        {"ab@", K::EMail, 1},
        {"abc", K::EMail, 1},
        {"a@b@c", K::EMail, 3},
        {"почта@b.ru", K::EMail, 1},
        {"a", K::Character, 3},
        {"ж", K::Character, 2},
        {" ", K::Character, 1},
        {"#", K::Character, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ValidateAccountText(row.text, row.kind), row.result) << row.text << " kind " << int(row.kind);
    }
}

TEST(TextChecks, PassportFieldsAcceptCyrillicLetters) {
    EXPECT_EQ(ValidateText("Иван", TextKind::Nick), 2);
    EXPECT_EQ(ValidateText("И", TextKind::Nick), 1);
    EXPECT_EQ(ValidateText("Incognito", TextKind::Nick), 3);
    EXPECT_EQ(ValidateText("Ёлкино", TextKind::City), 2);
    EXPECT_EQ(ValidateText("почта@b.ru", TextKind::EMail), 2);
    EXPECT_EQ(ValidateText("mail.ru", TextKind::EMail), 1);
    EXPECT_EQ(ValidateText("\xFF", TextKind::Character), 1);  // not UTF-8
}

TEST(TextChecks, FirstCharactersCountCharactersNotBytes) {
    EXPECT_EQ(FirstCharacters("Александрович", 10), "Александро");
    EXPECT_EQ(FirstCharacters("amber", 10), "amber");
}

}  // namespace
}  // namespace korvel
