#pragma once
// The program folder's files as the program's start owns them. The installation settings ("Korvel.ini")
// and the settings ("Korvel.cfg", "KorvelView.cfg") are read before any window exists; the main window
// reads and changes the one `Settings` value held here and asks for it to be written. At start-up the
// members file and the network history are checked and read here too (the members go to the tournament
// against the computer, which is kept here). Plain C++: the program's start (src/app) owns it and hands
// it to the main window.
//
// A copy run from its own writable folder (the build's program folder, a portable folder) keeps every file
// there. A copy installed on the system, or run from a folder it cannot write, reads its installation
// settings and resource bundles from the folder it was delivered with and keeps the player's files in the
// player's data folder, filled from the delivered files on its first start.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/InstallationSettings.h"
#include "storage/NetHistory.h"
#include "storage/Settings.h"

namespace korvel {

class LocalTournament;

// The two folders of a copy; the same folder for a copy run from its own writable folder.
struct ProgramFolders {
    // The installation settings "Korvel.ini", the resource bundles and the files the copy was delivered with.
    std::filesystem::path delivered;
    // The player's files: the settings, the members file, the network history, the tournament participant
    // file, the photos in "Ava" and, beside the folder, the stored club login.
    std::filesystem::path player;
    // Why the player's files could not be moved out of a folder the copy cannot write; empty when they
    // could (or did not need to be). The copy then runs on the delivered files and keeps nothing.
    std::string problem;
};

// The player's data folder of an installed copy: "Korvel/game" in the XDG data folder (`xdgDataHome` when
// it is an absolute path, else ".local/share" in `home`). Nothing when neither names a folder.
std::optional<std::filesystem::path> PlayerDataFolder(const char* xdgDataHome, const char* home);

// Where a copy whose executable lies in `executableFolder` keeps its files. When that folder holds the
// delivered files it is the program folder: kept for everything while writable, else the player's files
// go to `playerData`. Otherwise the copy is installed, its delivered files in `installedData` (relative to
// the executable's folder, e.g. "../share/korvel"), and the player's files go to `playerData` even where
// the installation could be written (installing again replaces its files). A copy that
// must move its files but cannot (no `playerData`, a folder that cannot be made) keeps them in the delivered
// folder with a `problem`; one that finds no delivered files keeps everything beside its executable (its
// start-up then reports the missing members file). A missing player folder is filled from the delivered
// files (made in a temporary folder beside it and renamed into place at once); one that exists is never
// touched.
ProgramFolders PrepareProgramFolders(const std::filesystem::path& executableFolder,
                                     const std::filesystem::path& installedData,
                                     const std::optional<std::filesystem::path>& playerData);

class ProgramFiles {
public:
    // Nothing is read yet: the default installation settings and `settings`.
    explicit ProgramFiles(std::filesystem::path folder, Settings settings = DefaultSettings());
    // The installation settings from `folders.delivered`, the player's files in `folders.player`.
    explicit ProgramFiles(ProgramFolders folders, Settings settings = DefaultSettings());
    ~ProgramFiles();
    ProgramFiles(const ProgramFiles&) = delete;
    ProgramFiles& operator=(const ProgramFiles&) = delete;

    // The folder of the player's files.
    const std::filesystem::path& folder() const { return m_folder; }
    // The folder of the installation settings.
    const std::filesystem::path& deliveredFolder() const { return m_deliveredFolder; }
    // Another program folder for both, for what is read and written from now on.
    void setFolder(std::filesystem::path folder) {
        m_deliveredFolder = folder;
        m_folder = std::move(folder);
    }

    // The installation settings, then the settings over them. Never fails: a missing or damaged file
    // gives the defaults, and every value read lies in its range.
    void ReadSettings();
    bool settingsRead() const { return m_settingsRead; }
    const InstallationSettings& installation() const { return m_installation; }
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    // The configuration file written from the settings; false when it could not be written, which loses
    // the settings of this run and nothing else.
    bool WriteSettings() const;
    // The display settings' own file, written when their option changes.
    bool WriteViewSettings() const;

    // The start-up's check of the members file and the network history: both are verified and read, the
    // members handed to the tournament. The name of the first file that fails, nothing when both pass.
    std::optional<std::string_view> CheckDataFiles();
    // The label the members file carries (what the launch notice depends on), known after the check.
    const std::string& installationLabel() const { return m_installationLabel; }
    NetHistory& netHistory() { return m_netHistory; }

    // The tournament against the computer over the members file of the folder: adopted from the start-up's
    // check, or read when first needed (then with the installation settings read now, unless read before).
    LocalTournament& tournament();
    bool hasTournament() const { return m_tournament != nullptr; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_deliveredFolder;
    InstallationSettings m_installation = DefaultInstallationSettings();
    Settings m_settings;
    bool m_settingsRead = false;
    std::string m_installationLabel;
    NetHistory m_netHistory;
    std::unique_ptr<LocalTournament> m_tournament;
};

}  // namespace korvel
