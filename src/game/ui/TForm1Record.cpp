// The main window's part for the record of a game: saving it as PDN and opening a PDN game into a single
// game, taking moves back, the hint, the marks of the opponent's last move and the slide of its steps.

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>

#include "game/Hint.h"
#include "game/match/SearchWorker.h"
#include "game/ui/TForm1.h"
#include "presentation/FilePaths.h"
#include "presentation/widgets/StorageText.h"
#include "presentation/widgets/UiText.h"
#include "storage/Pdn.h"
#include "storage/PdnReplay.h"

namespace korvel {

namespace {

const QString kProposedPdn = QStringLiteral("Game1.pdn");

QString PdnFilter() { return Tx(kTxtPdnFiles) + QStringLiteral(" (*.pdn)"); }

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

BoardMarks TForm1::CurrentMarks() const {
    BoardMarks marks;
    if (m_settings.ShowOpponentMove)
        for (const auto& [row, col] : m_match->game().record.OpponentMoveSquares())
            marks.lastMove.push_back({row, col});
    marks.hint = m_hint;
    return marks;
}

void TForm1::ForgetHint() {
    ++m_hintSerial;
    if (m_hintThread) m_hintThread->StopRunning();
    m_hint.reset();
}

void TForm1::DropShowing() {
    m_slide->Cancel();
    m_heldPress.reset();
    m_heldRelease.reset();
    ForgetHint();
}

bool TForm1::slideRunning() const { return m_slide && m_slide->running(); }

bool TForm1::hintSearchRunning() const { return m_hintThread && m_hintThread->busy(); }

void TForm1::ShowOpponentStep(const Step& step, std::function<void()> shown) {
    // The board picture must show the position the step starts from; otherwise the step is just drawn.
    const bool slide = m_settings.ShowOpponentMove && m_pictures.isLoaded() &&
                       IsPieceOfSide(m_shownBoard.at(step.fromRow, step.fromCol), 1) &&
                       m_shownBoard.at(step.toRow, step.toCol) == Empty;
    if (!slide) {
        shown();
        return;
    }
    SyncControls();
    m_slide->Start(
        m_pictures, m_shownBoard, state().board, step, state().FirstSide, CurrentMarks(),
        [this](const QImage& frame) {
            m_boardImage = frame;
            canvas()->update();
        },
        std::move(shown));
}

// ---------------------------------------------------------------------------------------------------
// PDN

void TForm1::SavePdnClick() {
    if (!state().InGame || !state().commands.SaveHistory) return;
    const QString path = ChooseFile(true, PdnFilter(), kProposedPdn);
    if (path.isEmpty()) return;
    const Result<> saved = SavePdnFile(ToPath(path), m_match->game().AsPdn());
    if (!saved) m_showMessage(Tx(kTxtPdnNotWritten) + StorageText(saved));
}

void TForm1::OpenPdnClick() {
    if (!state().InGame || !state().commands.Load) return;
    const QString path = ChooseFile(false, PdnFilter(), kProposedPdn);
    if (path.isEmpty()) return;
    const QString name = QFileInfo(path).fileName();
    auto refuse = [&](const QString& error) {
        // The game goes on as it was, a running search included.
        m_showMessage(Tx(kTxtPdnNotRead) + name + QStringLiteral(": ") + error);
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
            const QString line = QInputDialog::getItem(this, Tx(kTxtOpenPdn), Tx(kTxtChooseGame), lines, 0, false, &ok);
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
    if (slideRunning() || !m_match->TakeBack()) return;
    ForgetHint();
    RefreshScreen();
}

void TForm1::HintClick() {
    const Game& game = m_match->game();
    if (!game.CanHint() || hintSearchRunning() || slideRunning()) return;
    if (!m_hintThread) m_hintThread = std::make_unique<SearchThread>();
    ForgetHint();
    const quint64 serial = m_hintSerial;
    const SearchView view = LocalPlayerAsSearchSide(state().board, state().movable);
    m_hintThread->Start(
        serial, view.board, view.movable, game.ComputerSearchPlies(), [](quint64, int) {},
        [this](quint64 found, const SearchOutcome& outcome) {
            // An answer for a position the player has left behind is dropped.
            if (found != m_hintSerial || outcome.abandoned || !m_match->game().CanHint()) {
                SyncControls();
                return;
            }
            m_hint = FromSearchView(outcome.step);
            DrawAllFields();
            canvas()->update();
            SyncControls();
        });
    SyncControls();
}

}  // namespace korvel
