#include "game/ProgramFiles.h"

#include "game/LocalTournament.h"
#include "storage/MembersFile.h"

namespace korvel {

ProgramFiles::ProgramFiles(std::filesystem::path folder, Settings settings)
    : m_folder(std::move(folder)), m_settings(std::move(settings)) {}

ProgramFiles::~ProgramFiles() = default;

void ProgramFiles::ReadSettings() {
    m_installation = ReadInstallationSettings(m_folder / kSettingsFileName).settings;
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
            m_settingsRead ? m_installation : ReadInstallationSettings(m_folder / kSettingsFileName).settings;
        m_tournament = std::make_unique<LocalTournament>(m_folder / kMembersFileName, installation);
    }
    return *m_tournament;
}

}  // namespace korvel
