#pragma once
// The main window's three menus, Game, Club and Help: their commands, their texts in the window's language
// and their enabling from the game's commands. The window connects the commands to what they do.

#include "game/GameState.h"
#include "texts/Texts.h"

class QAction;
class QMenu;
class QMenuBar;

namespace korvel {

struct MainMenus {
    explicit MainMenus(QMenuBar* bar);

    // The texts and the face of the menus in `language`; "Draw" offers a draw while a network game runs.
    void Relabel(Language language, bool drawIsOffer);
    // The commands as the game allows them; taking back and the hint are shown only in a single game
    // against the computer, enabled as given.
    void Sync(const GameCommands& c, bool singleGameAgainstComputer, bool takeBack, bool hint);

    QMenuBar* bar;
    QMenu* MGame;
    QMenu* MClub;
    QMenu* MHelp;
    QAction* MGamePC1;
    QAction* MGamePCT;
    QAction* MGameNet1;
    QAction* MGameNetT;
    QAction* MWon;
    QAction* MNih;
    QAction* MSave;
    QAction* MLoad;
    QAction* MSaveH;
    QAction* MSavePdn;
    QAction* MOpenPdn;
    QAction* MTakeBack;
    QAction* MHint;
    QAction* MOptions;
    QAction* MExitM;
    QAction* MExit;
    QAction* MChamp;
    QAction* MNetHist;
    QAction* MScore;
    QAction* MWorld;
    QAction* MChat;
    QAction* MStat;
    QAction* MHelpPage;
    QAction* MAbout;
    QAction* MPapa;
};

}  // namespace korvel
