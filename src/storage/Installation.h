#pragma once
// Putting the delivered files into the program folder: "Korvel.ini" with the installation's defaults,
// the members file "Korvel.clb" (five empty slots, a starting top ten) and the network history file
// "Korvel.net" (ten empty entries), both sealed and labelled with the installation label of Korvel.ini.
// A file that is already there is never replaced, so installing again keeps the player's data.

#include <filesystem>
#include <string>
#include <vector>

#include "storage/Result.h"

namespace korvel {

struct InstallReport {
    std::vector<std::string> created;           // file names written
    std::vector<std::string> kept;              // file names that were already there
    std::vector<std::string> settingsProblems;  // lines of an existing Korvel.ini that were not understood
};

Result<InstallReport> InstallDeliveredFiles(const std::filesystem::path& programFolder);

}  // namespace korvel
