// The program: the main window on the menu screen, from which the Game menu starts a game.

#include <QApplication>

#include "game/ui/TForm1.h"
#include "presentation/media/Fonts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvel::InstallFontSubstitutions();
    korvel::TForm1 window;
    window.show();
    return app.exec();
}
