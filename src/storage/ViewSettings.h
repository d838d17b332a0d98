#pragma once
// "KorvelView.cfg", beside "Korvel.cfg": display settings that the configuration's nineteen lines have
// no room for, so that file stays as other copies of the program read it. Two lines in the same habit,
// a header in angle brackets and a value line. Reading never fails: a missing or damaged file gives the
// defaults.

#include <filesystem>
#include <string>
#include <string_view>

#include "storage/Result.h"

namespace korvel {

inline constexpr std::string_view kViewSettingsFileName = "KorvelView.cfg";

struct ViewSettings {
    // The opponent's last move marked on the board and its steps sliding from square to square.
    bool ShowOpponentMove = true;
    bool operator==(const ViewSettings&) const = default;
};

std::string FormatViewSettings(const ViewSettings& settings);
// Line 2 "0" turns the option off; anything else leaves it on.
ViewSettings ParseViewSettings(std::string_view bytes);

ViewSettings LoadViewSettings(const std::filesystem::path& path);
Result<> SaveViewSettings(const std::filesystem::path& path, const ViewSettings& settings);

}  // namespace korvel
