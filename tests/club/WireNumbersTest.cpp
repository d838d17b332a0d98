#include "club/WireNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace korvel {
namespace {

// Runs with the numbers of the C library formatted with a decimal comma, as on a German desktop. When the
// machine has no such locale, one is generated once into a shared temporary folder that LOCPATH names
// (built beside it and renamed into place, so test processes running at once never see half of it).
class CommaLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) return;
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / "korvel-club-locales";
        const fs::path locale = folder / "de_DE.UTF-8";
        std::error_code ignored;
        if (!fs::exists(locale)) {
            const fs::path scratch = folder / ("build-" + std::to_string(getpid()));
            fs::create_directories(scratch, ignored);
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + (scratch / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) == 0) fs::rename(scratch / "de_DE.UTF-8", locale, ignored);
            fs::remove_all(scratch, ignored);
        }
        setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    static void TearDownTestSuite() { std::setlocale(LC_NUMERIC, "C"); }

    void SetUp() override {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 0.5);
        if (std::string(text) != "0,50") GTEST_SKIP() << "no locale with a decimal comma could be made";
    }
};

TEST_F(CommaLocale, WireFloatWritesAPoint) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.5, "0.5"},       {12.0, "12"},         {-1.5, "-1.5"},     {0.000004, "0"},
        {-0.000004, "0"},   {0.00001, "0.00001"}, {1234.5, "1234.5"}, {0.1 + 0.2, "0.3"},
        {-0.195, "-0.195"}, {1e20, "1E20"},       {1000.0, "1000"},   {2.0 / 3.0, "0.666666666666667"},
    };
    for (const auto& row : rows) EXPECT_EQ(WireFloat(row.value), row.text) << row.value;
}

TEST_F(CommaLocale, ReadNumberTextTakesThePointOrTheComma) {
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"0.75", 0.75},          {"0,75", 0.75},        {"1234.5", 1234.5},
        {"-1.5", -1.5},          {"12", 12.0},          {" 7 ", 7.0},
        {"1.2.3", std::nullopt}, {"abc", std::nullopt}, {"1,234.5", std::nullopt},
        {" ", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(ReadNumberText(row.text), row.value) << row.text;
    EXPECT_EQ(ReadNumberText("", 1000.0), 1000.0);
    EXPECT_EQ(ReadNumberText(WireFloat(1700.25)), 1700.25);
}

TEST(WireNumbers, IntegersArePlainDecimalText) {
    EXPECT_EQ(ReadIntegerText("42"), 42);
    EXPECT_EQ(ReadIntegerText("-7"), -7);
    for (const char* bad : {"", "+1", " 1", "1 ", "1.0", "x", "99999999999999999999"}) {
        EXPECT_FALSE(ReadIntegerText(bad)) << bad;
    }
}

}  // namespace
}  // namespace korvel
