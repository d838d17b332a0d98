// The program: the main window starts on its title screen; the first click opens the menu screen.

#include <QApplication>

#include "KorvelAssets.h"
#include "game/ui/TForm1.h"
#include "presentation/media/Fonts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvel::InitKorvelAssets();
    korvel::InstallFontSubstitutions();
    korvel::TForm1 window;
    window.EnableStartup();
    window.show();
    return app.exec();
}
