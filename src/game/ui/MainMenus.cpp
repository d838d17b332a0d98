/*
 * Creates the Game, Club and Help menus in the given menu bar and fills them with commands that
 * have no text yet. Relabel then sets every title and text in one language, and Sync sets enabling
 * and visibility from the game's commands. The constructor has to run first, because both methods
 * work through the pointers it stores. Each action is given an object name equal to its member
 * name.
 */
#include "game/ui/MainMenus.h"

#include <QMenuBar>

#include <utility>

#include "presentation/media/Fonts.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

// Members are initialised in their declaration order, which matches this list. Each addAction
// therefore appends in this order, and that order decides where each item appears in its menu.
// `bar` is declared first, so it is set before the menus use it. The comma expressions add a
// separator just before MWon, MOptions and MWorld.
MainMenus::MainMenus(QMenuBar* menuBar)
    : bar(menuBar),
      MGame(bar->addMenu(QString())),
      MClub(bar->addMenu(QString())),
      MHelp(bar->addMenu(QString())),
      MGamePC1(MGame->addAction(QString())),
      MGamePCT(MGame->addAction(QString())),
      MGameNet1(MGame->addAction(QString())),
      MGameNetT(MGame->addAction(QString())),
      MWon((MGame->addSeparator(), MGame->addAction(QString()))),
      MNih(MGame->addAction(QString())),
      MSave(MGame->addAction(QString())),
      MLoad(MGame->addAction(QString())),
      MSaveH(MGame->addAction(QString())),
      MSavePdn(MGame->addAction(QString())),
      MOpenPdn(MGame->addAction(QString())),
      MTakeBack(MGame->addAction(QString())),
      MHint(MGame->addAction(QString())),
      MOptions((MGame->addSeparator(), MGame->addAction(QString()))),
      MExitM(MGame->addAction(QString())),
      MExit(MGame->addAction(QString())),
      MChamp(MClub->addAction(QString())),
      MNetHist(MClub->addAction(QString())),
      MScore(MClub->addAction(QString())),
      MWorld((MClub->addSeparator(), MClub->addAction(QString()))),
      MChat(MClub->addAction(QString())),
      MStat(MClub->addAction(QString())),
      MHelpPage(MHelp->addAction(QString())),
      MAbout(MHelp->addAction(QString())),
      MPapa(MHelp->addAction(QString())) {
    // All 25 actions are listed here, and the three menus are not. After the loop each action can
    // be found by its object name.
    const std::pair<QAction*, const char*> names[] = {
        {MGamePC1, "MGamePC1"},  {MGamePCT, "MGamePCT"}, {MGameNet1, "MGameNet1"}, {MGameNetT, "MGameNetT"},
        {MWon, "MWon"},          {MNih, "MNih"},         {MSave, "MSave"},         {MLoad, "MLoad"},
        {MSaveH, "MSaveH"},      {MOptions, "MOptions"}, {MExitM, "MExitM"},       {MExit, "MExit"},
        {MChamp, "MChamp"},      {MNetHist, "MNetHist"}, {MScore, "MScore"},       {MAbout, "MAbout"},
        {MPapa, "MPapa"},        {MSavePdn, "MSavePdn"}, {MOpenPdn, "MOpenPdn"},   {MTakeBack, "MTakeBack"},
        {MHint, "MHint"},        {MWorld, "MWorld"},     {MChat, "MChat"},         {MStat, "MStat"},
        {MHelpPage, "MHelpPage"}};
    for (const auto& [action, name] : names) action->setObjectName(QString::fromLatin1(name));
}

// Every menu title and action text is set again on each call. A change of language therefore
// replaces all the texts at once and leaves nothing in the old language.
void MainMenus::Relabel(Language language, bool drawIsOffer) {
    const auto text = [language](const TLangText& t) { return LangText(t, language); };
    MGame->setTitle(text(kTxtGame));
    MGamePC1->setText(text(kTxtSingleGameWithPC));
    MGamePCT->setText(text(kTxtTournamentWithPC));
    MGameNet1->setText(text(kTxtSingleNetworkGame));
    MGameNetT->setText(text(kTxtNetworkTournament));
    MWon->setText(text(kTxtToSurrender));
    // TForm1 passes true only while a network game is running. In that case the item offers a
    // draw; otherwise it agrees to one.
    MNih->setText(drawIsOffer ? text(kTxtToOfferDrawnGame) : text(kTxtToAgreeOnDrawnGame));
    MSave->setText(text(kTxtSave));
    MLoad->setText(text(kTxtLoad));
    MSaveH->setText(text(kTxtSaveHistory));
    MSavePdn->setText(text(kTxtSaveAsPdn));
    MOpenPdn->setText(text(kTxtOpenPdn));
    MTakeBack->setText(text(kTxtTakeBack));
    MHint->setText(text(kTxtHint));
    MOptions->setText(text(kTxtSetup));
    MExitM->setText(text(kTxtExitToMenu));
    MExit->setText(text(kTxtExit));
    MClub->setTitle(text(kTxtClub));
    MChamp->setText(text(kTxtChampions));
    MNetHist->setText(text(kTxtHistoryOfNetworkGames));
    MScore->setText(text(kTxtScore));
    MHelp->setTitle(text(kTxtHelp));
    MWorld->setText(text(kTxtWorldTopTen));
    MChat->setText(text(kTxtVyxChat));
    MStat->setText(text(kTxtStatistics));
    // The Help page item uses the same text as the Help menu's title.
    MHelpPage->setText(text(kTxtHelp));
    MAbout->setText(text(kTxtAbout));
    MPapa->setText(text(kTxtDedication));
}

// Ten actions are never touched here: MOptions, MExit, MChamp, MNetHist, MWorld, MChat, MStat,
// MHelpPage, MAbout and MPapa. They follow only the TopMenus flag of their whole menu.
void MainMenus::Sync(const GameCommands& c, bool singleGameAgainstComputer, bool takeBack, bool hint) {
    // Disabling a menu's own action greys its title in the bar, so none of its items can be
    // reached.
    for (QMenu* menu : {MGame, MClub, MHelp}) menu->menuAction()->setEnabled(c.TopMenus);
    for (QAction* a : {MGamePC1, MGamePCT, MGameNet1, MGameNetT}) a->setEnabled(c.StartCommands);
    MWon->setEnabled(c.Surrender);
    MNih->setEnabled(c.Draw);
    MSave->setEnabled(c.Save);
    MLoad->setEnabled(c.Load);
    MSaveH->setEnabled(c.SaveHistory);
    // Saving as PDN follows the history flag, and opening a PDN follows the load flag.
    MSavePdn->setEnabled(c.SaveHistory);
    MOpenPdn->setEnabled(c.Load);
    // Visibility and enabling are set separately. A hidden action still gets its enabled state, so
    // it is correct as soon as it is shown again.
    MTakeBack->setVisible(singleGameAgainstComputer);
    MHint->setVisible(singleGameAgainstComputer);
    MTakeBack->setEnabled(takeBack);
    MHint->setEnabled(hint);
    MExitM->setEnabled(c.ToMenu);
    MScore->setEnabled(c.Score);
}

}  // namespace korvel
