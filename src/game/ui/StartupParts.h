#pragma once
// What the main window keeps for its start-up, the title and menu screens and the options: the
// installation settings read at the first paint, the local club's files, the speech bundle, and the seams
// through which tests watch the attention window, the options window and the end of the program.

#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "presentation/ResourceBundle.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/NetHistory.h"

namespace korvel {

class MenuScreen;
class TFormOpt;
class TitleScreen;

// Club login states: 1 logged out, 2 logged in, 3 playing for the rating.
inline constexpr int kClubLoggedOut = 1;

struct StartupParts {
    bool enabled = false;  // the program's start-up runs on the first paint
    bool firstPaintDone = false;
    bool startupDone = false;      // every step ran and the program goes on
    bool ended = false;            // a data file failed its check: the program ends
    bool clubStartupDone = false;  // the club's start-up requests have all been answered (or failed)
    bool IntroShown = false;

    InstallationSettings installation = DefaultInstallationSettings();
    NetHistory netHistory;
    std::string installationLabel;
    int ClubState = kClubLoggedOut;

    ResourceBundle speechBundle;

    TitleScreen* title = nullptr;
    MenuScreen* menu = nullptr;
    QObject* showWatcher = nullptr;

    std::function<void(TFormOpt&)> runOptions;
    std::function<void()> endProgram;
};

}  // namespace korvel
