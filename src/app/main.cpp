// The program: the program folder's settings are read, then the main window starts on its title screen
// with them; the first click opens the menu screen.

#include <QApplication>
#include <QCoreApplication>

#include "KorvelAssets.h"
#include "game/ProgramFiles.h"
#include "game/ui/TForm1.h"
#include "presentation/FilePaths.h"
#include "presentation/media/Fonts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvel::InitKorvelAssets();
    korvel::InstallFontSubstitutions();
    // The files outlive the window, which changes their settings and has them written when it closes.
    korvel::ProgramFiles files(korvel::ToPath(QCoreApplication::applicationDirPath()));
    files.ReadSettings();
    korvel::TForm1 window(files);
    window.EnableStartup();
    window.show();
    return app.exec();
}
