#pragma once
// What the main window keeps for its start-up, the title and menu screens and the options: where the
// start-up is, the speech bundle, the two screens, and the seams through which tests watch the options
// window and the end of the program. The program folder's files are `ProgramFiles`; the club's login
// state is the club session's.

#include <QObject>
#include <QString>

#include <functional>

#include "presentation/ResourceBundle.h"

namespace korvel {

class MenuScreen;
class TFormOpt;
class TitleScreen;

struct StartupParts {
    bool enabled = false;  // the program's start-up runs on the first paint
    bool firstPaintDone = false;
    bool startupDone = false;      // every step ran and the program goes on
    bool ended = false;            // a data file failed its check: the program ends
    bool clubStartupDone = false;  // the club's start-up requests have all been answered (or failed)
    bool IntroShown = false;

    ResourceBundle speechBundle;

    TitleScreen* title = nullptr;
    MenuScreen* menu = nullptr;
    QObject* showWatcher = nullptr;

    std::function<void(TFormOpt&)> runOptions;
    std::function<void()> endProgram;
};

}  // namespace korvel
