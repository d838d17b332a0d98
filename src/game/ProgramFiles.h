#pragma once
// The program folder's files as the program's start owns them. The installation settings ("Korvel.ini")
// and the settings ("Korvel.cfg", "KorvelView.cfg") are read before any window exists; the main window
// reads and changes the one `Settings` value held here and asks for it to be written. At start-up the
// members file and the network history are checked and read here too (the members go to the tournament
// against the computer, which is kept here). Plain C++: the program's start (src/app) owns it and hands
// it to the main window.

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

class ProgramFiles {
public:
    // Nothing is read yet: the default installation settings and `settings`.
    explicit ProgramFiles(std::filesystem::path folder, Settings settings = DefaultSettings());
    ~ProgramFiles();
    ProgramFiles(const ProgramFiles&) = delete;
    ProgramFiles& operator=(const ProgramFiles&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    // Another program folder, for what is read and written from now on.
    void setFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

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
    InstallationSettings m_installation = DefaultInstallationSettings();
    Settings m_settings;
    bool m_settingsRead = false;
    std::string m_installationLabel;
    NetHistory m_netHistory;
    std::unique_ptr<LocalTournament> m_tournament;
};

}  // namespace korvel
