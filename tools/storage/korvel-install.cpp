// korvel-install: puts the delivered files into a program folder without replacing any that exist, and
// codes or decodes texts with the keys of an installation's Korvel.ini.
//
//   korvel-install FOLDER                                   install Korvel.ini, Korvel.clb, Korvel.net
//   korvel-install code KEY TEXT [--settings Korvel.ini]    print TEXT coded with KEY (address|club|member)
//   korvel-install decode KEY CODED [--settings Korvel.ini] print the plain text

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "storage/Installation.h"
#include "storage/InstallationSettings.h"

namespace {

int Usage() {
    std::cerr << "usage: korvel-install FOLDER\n"
                 "       korvel-install code|decode address|club|member TEXT [--settings Korvel.ini]\n";
    return 2;
}

std::optional<std::uint16_t> KeyNamed(std::string_view name, const korvel::InstallationSettings& s) {
    if (name == "address") return s.AddressKey;
    if (name == "club") return s.ClubKey;
    if (name == "member") return s.MemberKey;
    return std::nullopt;
}

int Install(const std::string& folder) {
    const auto report = korvel::InstallDeliveredFiles(folder);
    if (!report) {
        std::cerr << "korvel-install: " << report.error() << '\n';
        return 1;
    }
    for (const auto& name : report->created) std::cout << "installed " << folder << '/' << name << '\n';
    for (const auto& problem : report->settingsProblems) std::cerr << "korvel-install: " << problem << '\n';
    return 0;
}

int Code(bool encode, int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::string_view(argv[4]) == "--settings")) return Usage();
    const auto read = argc == 6 ? korvel::ReadInstallationSettings(argv[5])
                                : korvel::SettingsRead{korvel::DefaultInstallationSettings(), false, {}};
    for (const auto& problem : read.problems) std::cerr << "korvel-install: " << problem << '\n';
    const auto key = KeyNamed(argv[2], read.settings);
    if (!key) return Usage();
    std::cout << (encode ? korvel::EncodeWithKey(argv[3], *key, read.settings)
                         : korvel::DecodeWithKey(argv[3], *key, read.settings))
              << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "code" || command == "decode") return Code(command == "code", argc, argv);
    if (argc != 2 || command.starts_with("-")) return Usage();
    return Install(argv[1]);
}
