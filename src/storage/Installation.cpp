#include "storage/Installation.h"

#include <system_error>

#include "storage/FileIO.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/NetHistory.h"

namespace korvel {

Result<InstallReport> InstallDeliveredFiles(const std::filesystem::path& programFolder) {
    using R = Result<InstallReport>;
    std::error_code ec;
    std::filesystem::create_directories(programFolder, ec);
    if (ec) return R::Fail("Can`t create " + programFolder.string() + ": " + ec.message());

    InstallReport report;
    const auto install = [&report, &programFolder](std::string_view name, const std::string& bytes) -> Result<> {
        const auto created = CreateFileAtomically(programFolder / name, bytes);
        if (!created) return Result<>::FailWith(created);
        (*created ? report.created : report.kept).emplace_back(name);
        return Result<>::Ok();
    };

    // The settings first: the data files carry its installation label.
    if (auto r = install(kSettingsFileName, FormatInstallationSettings(DefaultInstallationSettings())); !r)
        return R::FailWith(r);
    const SettingsRead settings = ReadInstallationSettings(programFolder / kSettingsFileName);
    report.settingsProblems = settings.problems;
    const std::string& label = settings.settings.InstallationLabel;

    if (auto r = install(kMembersFileName, FormatMembersFile(DeliveredLocalClub(label))); !r) return R::FailWith(r);
    if (auto r = install(kNetHistoryFileName, FormatNetHistory(DeliveredNetHistory(label))); !r) return R::FailWith(r);
    return R::Ok(std::move(report));
}

}  // namespace korvel
