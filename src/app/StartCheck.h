#pragma once
// `korvel --start-check`: the program starts as it always does, passes the title screen as the player's
// first click would and stops on the menu screen, printing "menu screen", closing the window (which writes
// the settings) and ending with 0. A start-up that shows a message instead (a missing or damaged data file,
// a missing bundle) prints it and ends with 1, and so does one that has not reached the menu screen after
// `timeoutMs`. For checking an installed copy from a script, on any platform plugin (offscreen included).

#include <QStringList>

namespace korvel {

class TForm1;

// True when the arguments ask for the check.
bool StartCheckAsked(const QStringList& arguments);

// Drives `window` (made and shown as usual, with `EnableStartup`) through the check; returns the exit code.
int RunStartCheck(TForm1& window, int timeoutMs = 30000);

}  // namespace korvel
