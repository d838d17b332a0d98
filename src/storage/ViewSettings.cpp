#include "storage/ViewSettings.h"

#include "storage/FileIO.h"
#include "storage/TextLines.h"

namespace korvel {

std::string FormatViewSettings(const ViewSettings& settings) {
    return JoinLines({"<Last move, Sliding>", settings.ShowOpponentMove ? "1" : "0"});
}

ViewSettings ParseViewSettings(std::string_view bytes) {
    ViewSettings settings;
    const auto lines = SplitLines(bytes);
    if (lines.size() >= 2) settings.ShowOpponentMove = lines[1] != "0";
    return settings;
}

ViewSettings LoadViewSettings(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes ? ParseViewSettings(*bytes) : ViewSettings{};
}

Result<> SaveViewSettings(const std::filesystem::path& path, const ViewSettings& settings) {
    return WriteFileAtomically(path, FormatViewSettings(settings));
}

}  // namespace korvel
