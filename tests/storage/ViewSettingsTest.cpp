#include "storage/ViewSettings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace korvel {
namespace {

TEST(ViewSettings, OnByDefaultOffOnlyWhenWrittenSo) {
    EXPECT_EQ(FormatViewSettings({false}), "<Last move, Sliding>\r\n0\r\n");
    const struct {
        const char* text;
        bool on;
    } rows[] = {{"<Last move, Sliding>\r\n0\r\n", false}, {"<Last move, Sliding>\n0", false},
                {"<Last move, Sliding>\r\n1\r\n", true},  {"", true},
                {"<Last move, Sliding>\r\n", true},       {"x\r\nno\r\n", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseViewSettings(row.text).ShowOpponentMove, row.on);
    }
}

TEST(ViewSettings, SavedBesideTheConfigurationAndReadBack) {
    testing::TempFolder folder;
    const auto path = folder / std::string(kViewSettingsFileName);
    EXPECT_TRUE(LoadViewSettings(path).ShowOpponentMove) << "no file yet";
    ASSERT_TRUE(SaveViewSettings(path, {false}).ok());
    EXPECT_FALSE(LoadViewSettings(path).ShowOpponentMove);
    ASSERT_TRUE(SaveViewSettings(path, {true}).ok());
    EXPECT_TRUE(LoadViewSettings(path).ShowOpponentMove);
}

}  // namespace
}  // namespace korvel
