// The main window's part for the record of a game: saving it as PDN and opening a PDN game into a single
// game, taking moves back and the hint.

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>

#include "game/ui/TForm1.h"
#include "presentation/FilePaths.h"
#include "presentation/widgets/StorageText.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Pdn.h"
#include "storage/PdnReplay.h"

namespace korvel {

namespace {

const QString kProposedPdn = QStringLiteral("Game1.pdn");

QString PdnFilter(Language language) { return LangText(kTxtPdnFiles, language) + QStringLiteral(" (*.pdn)"); }

// "1. Ivanov - Petrov 1-0" for the list a game of a collection is chosen from.
QString GameLine(std::size_t index, const PdnGame& game) {
    auto tag = [&](const char* name) {
        const std::string value = game.Tag(name);
        return QString::fromStdString(value.empty() ? std::string("?") : value);
    };
    return QStringLiteral("%1. %2 - %3 %4")
        .arg(index + 1)
        .arg(tag("White"), tag("Black"), QString::fromStdString(game.result));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// PDN

void TForm1::SavePdnClick() {
    if (!state().InGame || !state().commands.SaveHistory) return;
    const QString path = ChooseFile(true, PdnFilter(static_cast<Language>(m_settings.Language)), kProposedPdn);
    if (path.isEmpty()) return;
    const Result<> saved = SavePdnFile(ToPath(path), m_match->game().AsPdn());
    if (!saved) m_showMessage(T(kTxtPdnNotWritten) + StorageText(saved));
}

void TForm1::OpenPdnClick() {
    if (!state().InGame || !state().commands.Load) return;
    const QString path = ChooseFile(false, PdnFilter(static_cast<Language>(m_settings.Language)), kProposedPdn);
    if (path.isEmpty()) return;
    const QString name = QFileInfo(path).fileName();
    auto refuse = [&](const QString& error) {
        // The game goes on as it was, a running search included.
        m_showMessage(T(kTxtPdnNotRead) + name + QStringLiteral(": ") + error);
    };
    const auto games = LoadPdnFile(ToPath(path));
    if (!games) return refuse(StorageText(games));
    std::size_t chosen = 0;
    if (games->size() > 1) {
        QStringList lines;
        for (std::size_t i = 0; i < games->size(); ++i) lines << GameLine(i, (*games)[i]);
        int index = -1;
        if (m_chooseGame) {
            index = m_chooseGame(lines);
        } else {
            bool ok = false;
            const QString line = QInputDialog::getItem(this, T(kTxtOpenPdn), T(kTxtChooseGame), lines, 0, false, &ok);
            index = ok ? static_cast<int>(lines.indexOf(line)) : -1;
        }
        if (index < 0 || index >= lines.size()) return;
        chosen = static_cast<std::size_t>(index);
    }
    const auto played = ReplayPdnGameForLocalPlayer((*games)[chosen]);
    if (!played) return refuse(StorageText(played));

    ReplaceGame([&] { return m_match->OpenPlayedGame(*played, HeaderNow()); });
}

// ---------------------------------------------------------------------------------------------------
// Take back and the hint

void TForm1::TakeBackClick() {
    if (m_screen->slideRunning() || !m_match->TakeBack()) return;
    m_screen->ForgetHint();
    RefreshScreen();
}

void TForm1::HintClick() { m_screen->ShowHint(); }

}  // namespace korvel
