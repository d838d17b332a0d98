// The main window's part of the club services that the menu screen's side icons and the menus open: the
// chat (only while the club's endpoint directory left it open at start-up), the statistics window and the
// game's help page.

#include <QDesktopServices>
#include <QUrl>

#include "club/ClubSession.h"
#include "club/ui/TFStat.h"
#include "club/ui/TFormChat.h"
#include "game/ProgramFiles.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TForm1.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

void TForm1::RunClubWindow(QDialog& window) {
    if (m_clubWindowRunner) {
        m_clubWindowRunner(window);
    } else {
        window.exec();
    }
}

void TForm1::OpenChatWindow() {
    const Language lang = static_cast<Language>(m_settings.Language);
    if (!m_settings.ChatOn) return ShowAttention(LangText(kTxtChatUnavailable, lang));
    TFormChat window(
        club(), m_settings, [this] { OpenPassportWindow(); }, lang, m_settings.Theme, this);
    connect(&window, &TFormChat::attention, this, [this](const QString& line) { ShowAttention(line); });
    window.DrawChat();
    RunClubWindow(window);
}

void TForm1::OpenStatWindow() {
    const Language lang = static_cast<Language>(m_settings.Language);
    TFStat window(
        club(), m_settings, [this] { WriteConfigurationNow(); }, lang, m_settings.Theme, this);
    connect(&window, &TFStat::attention, this, [this](const QString& line) { ShowAttention(line); });
    window.ReadOnOpening();
    RunClubWindow(window);
}

void TForm1::OpenHelpPage() {
    const InstallationSettings& s = m_files.installation();
    const QUrl url(QString::fromStdString(DecodeWithKey(s.HelpPageCoded, s.AddressKey, s)), QUrl::StrictMode);
    // Only a web address leaves the program: the setting could hold anything.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return ShowAttention(LangText(kTxtServiceUnavailable, static_cast<Language>(m_settings.Language)));
    if (m_linkOpener) {
        m_linkOpener(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace korvel
