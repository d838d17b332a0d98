// The program: the program folder's settings are read, then the main window starts on its title screen
// with them; the first click opens the menu screen. A copy installed on the system (or run from a folder it
// cannot write) keeps the player's files in the player's data folder. `--start-check` checks that the
// program reaches its menu screen (StartCheck.h).

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <system_error>

#include "KorvelAssets.h"
#include "StartCheck.h"
#include "game/ProgramFiles.h"
#include "game/ui/TForm1.h"
#include "presentation/FilePaths.h"
#include "presentation/ResourceBundle.h"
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
    // The desktop entry and the icon an installation puts into the desktop's theme.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvel.Korvel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("korvel")));
    korvel::InitKorvelAssets();
    korvel::InstallFontSubstitutions();
    // KORVEL_INSTALLED_DATA: where an installation puts the delivered files, seen from the executable.
    const korvel::ProgramFolders folders =
        korvel::PrepareProgramFolders(korvel::ToPath(QCoreApplication::applicationDirPath()), KORVEL_INSTALLED_DATA,
                                      korvel::PlayerDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    if (!folders.problem.empty()) std::fprintf(stderr, "korvel: %s\n", folders.problem.c_str());
    if (folders.delivered != folders.player)
        korvel::ResourceBundle::SetDeliveredFolder(
            QFile::decodeName(QByteArray::fromStdString(folders.delivered.string())));
    // The files outlive the window, which changes their settings and has them written when it closes.
    korvel::ProgramFiles files(folders);
    files.ReadSettings();
    korvel::TForm1 window(files);
    window.EnableStartup();
    window.show();
    if (korvel::StartCheckAsked(QCoreApplication::arguments())) return korvel::RunStartCheck(window);
    return app.exec();
}
