#include "game/ProgramFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "game/LocalTournament.h"
#include "storage/Configuration.h"
#include "storage/MembersFile.h"
#include "storage/ViewSettings.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// The player's files a copy may be delivered with. The stored club login and the tournament participant
// file hold the player's own accounts and are never delivered.
constexpr std::string_view kPlayerFileNames[] = {kConfigurationFileName, kViewSettingsFileName, kMembersFileName,
                                                 kNetHistoryFileName, "Ava"};

bool HoldsDeliveredFiles(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kMembersFileName, ec);
}

bool IsWritableFolder(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// Makes a copied file the player's to change and puts it on the disk.
bool Settle(const fs::path& path) {
    std::error_code ec;
    const bool folder = fs::is_directory(path, ec);
    fs::permissions(path, folder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, ec);
    if (ec) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

Result<> FillPlayerFolder(const fs::path& delivered, const fs::path& player) {
    std::error_code ec;
    if (fs::is_directory(player, ec)) return Result<>::Ok();
    if (fs::exists(player, ec)) return Result<>::Fail(player.string() + " is not a folder");
    const fs::path parent = player.parent_path();
    fs::create_directories(parent, ec);
    if (ec) return Result<>::Fail("Can`t create " + parent.string() + ": " + ec.message());
    std::string pattern = (parent / (player.filename().string() + ".new-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return Result<>::Fail("Can`t create a folder in " + parent.string() + ": " + std::strerror(errno));
    const fs::path fresh = pattern;
    const auto abandon = [&fresh](const std::string& error) {
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
        return Result<>::Fail(error);
    };
    for (const std::string_view name : kPlayerFileNames) {
        const fs::path from = delivered / name;
        if (!fs::exists(from, ec)) continue;
        fs::copy(from, fresh / name, fs::copy_options::recursive, ec);
        if (ec) return abandon("Can`t copy " + from.string() + ": " + ec.message());
    }
    for (auto it = fs::recursive_directory_iterator(fresh, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!Settle(it->path())) return abandon("Can`t write " + it->path().string());
    }
    if (ec) return abandon("Can`t read " + fresh.string() + ": " + ec.message());
    if (!Settle(fresh)) return abandon("Can`t write " + fresh.string());
    fs::rename(fresh, player, ec);
    if (ec) {
        const std::string error = ec.message();
        (void)abandon(error);
        // Another start of the game may have filled it first.
        if (fs::is_directory(player, ec)) return Result<>::Ok();
        return Result<>::Fail("Can`t create " + player.string() + ": " + error);
    }
    return Result<>::Ok();
}

}  // namespace

std::optional<std::filesystem::path> PlayerDataFolder(const char* xdgDataHome, const char* home) {
    fs::path dataHome;
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        dataHome = xdgDataHome;
    } else if (home != nullptr && fs::path(home).is_absolute()) {
        dataHome = fs::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return dataHome.lexically_normal() / "Korvel" / "game";
}

ProgramFolders PrepareProgramFolders(const std::filesystem::path& executableFolder,
                                     const std::filesystem::path& installedData,
                                     const std::optional<std::filesystem::path>& playerData) {
    ProgramFolders folders{executableFolder, executableFolder, {}};
    if (HoldsDeliveredFiles(executableFolder)) {
        if (IsWritableFolder(executableFolder)) return folders;
    } else {
        const fs::path installed = (executableFolder / installedData).lexically_normal();
        if (!HoldsDeliveredFiles(installed)) return folders;
        folders.delivered = folders.player = installed;
    }
    const std::string lost = "; the player's settings and results of this run are not kept";
    if (!playerData) {
        folders.problem = "No folder for the player's files: neither XDG_DATA_HOME nor HOME names one" + lost;
        return folders;
    }
    if (const Result<> filled = FillPlayerFolder(folders.delivered, *playerData); !filled) {
        folders.problem = filled.error() + lost;
        return folders;
    }
    folders.player = *playerData;
    return folders;
}

ProgramFiles::ProgramFiles(std::filesystem::path folder, Settings settings)
    : m_folder(std::move(folder)), m_deliveredFolder(m_folder), m_settings(std::move(settings)) {}

ProgramFiles::ProgramFiles(ProgramFolders folders, Settings settings)
    : m_folder(std::move(folders.player)),
      m_deliveredFolder(std::move(folders.delivered)),
      m_settings(std::move(settings)) {}

ProgramFiles::~ProgramFiles() = default;

void ProgramFiles::ReadSettings() {
    m_installation = ReadInstallationSettings(m_deliveredFolder / kSettingsFileName).settings;
    m_settings = korvel::ReadSettings(m_folder, m_installation);
    m_settingsRead = true;
}

bool ProgramFiles::WriteSettings() const { return korvel::WriteSettings(m_folder, m_settings).ok(); }

bool ProgramFiles::WriteViewSettings() const { return korvel::WriteViewSettings(m_folder, m_settings).ok(); }

std::optional<std::string_view> ProgramFiles::CheckDataFiles() {
    const auto membersPath = m_folder / kMembersFileName;
    const Result<std::string> members = VerifyMembersFile(membersPath);
    if (!members) return kMembersFileName;
    m_installationLabel = members.value();
    Result<LocalClub> club = ReadMembersFile(membersPath, m_installation);
    if (!club) return kMembersFileName;
    tournament().Adopt(std::move(club.value()), m_installation);
    const auto netPath = m_folder / kNetHistoryFileName;
    if (!VerifyNetFile(netPath)) return kNetHistoryFileName;
    Result<NetHistory> history = ReadNetHistory(netPath);
    if (!history) return kNetHistoryFileName;
    m_netHistory = std::move(history.value());
    return std::nullopt;
}

LocalTournament& ProgramFiles::tournament() {
    if (!m_tournament) {
        const InstallationSettings installation =
            m_settingsRead ? m_installation : ReadInstallationSettings(m_deliveredFolder / kSettingsFileName).settings;
        m_tournament = std::make_unique<LocalTournament>(m_folder / kMembersFileName, installation);
    }
    return *m_tournament;
}

}  // namespace korvel
