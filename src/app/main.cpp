// The program: the program folder's settings are read, then the main window starts on its title screen
// with them; the first click opens the menu screen.

#include <QApplication>
#include <QCoreApplication>

#include <filesystem>
#include <system_error>

#include "KorvelAssets.h"
#include "game/ProgramFiles.h"
#include "game/ui/TForm1.h"
#include "presentation/FilePaths.h"
#include "presentation/media/Fonts.h"

namespace {

// The program's own plugin folder goes first, before Qt's image plugins are looked up: its image plugin
// then recognises the program's PNG and JPEG pictures, and Qt no longer loads every image plugin it has
// (webp, svg, gif, tiff...) at the first picture only to ask each whether it can read it. Without the
// folder everything works as before, only slower to start.
void UseOwnPluginsFirst() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", failed);
    if (failed) return;
    const std::filesystem::path plugins = program.parent_path() / "plugins";
    if (std::filesystem::is_directory(plugins, failed))
        QCoreApplication::addLibraryPath(QString::fromStdString(plugins.string()));
}

}  // namespace

int main(int argc, char* argv[]) {
    UseOwnPluginsFirst();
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
