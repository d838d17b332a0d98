#include "game/QuestionState.h"

namespace korvel {

QuestionLayout LayoutOfQuestion(int state) {
    QuestionLayout q;
    switch (state) {
        case QuestionWon:
        case QuestionLost:
        case QuestionDrawn:
            q.kind = QuestionKind::Result;
            q.firstText = state == QuestionWon    ? "You have won!"
                          : state == QuestionLost ? "You have lost!"
                                                  : "Drawn game!";
            q.clientWidth = 470;
            q.clientHeight = 130;
            q.animation = state == QuestionLost ? "GWon" : "GWin";
            q.stopFrame = state == QuestionDrawn ? 0 : 14;
            q.animate = state != QuestionDrawn;
            return q;
        case QuestionTopTenIn:
        case QuestionTopTenOut:
            q.kind = QuestionKind::TopTen;
            q.firstText = state == QuestionTopTenIn ? "You have got in Top10!" : "You have not got in Top10!";
            q.clientWidth = 560;
            q.clientHeight = 150;
            q.animation = state == QuestionTopTenIn ? "GSafeMBg" : "GSafeEBg";
            q.stopFrame = 10;
            return q;
        default: break;
    }
    switch (state) {
        case QuestionLeaveGame: q.firstText = "To leave game?"; break;
        case QuestionLeaveGameNet:
            q.firstText = "To leave game?";
            q.secondText = "The party will be considered lost!";
            break;
        case QuestionLeaveGameScore:
            q.firstText = "To leave game?";
            q.secondText = "The score will be lost!";
            break;
        case QuestionLeaveMenu: q.firstText = "To leave in the menu?"; break;
        case QuestionLeaveMenuNet:
            q.firstText = "To leave in the menu?";
            q.secondText = "The party will be considered lost!";
            break;
        case QuestionLeaveMenuScore:
            q.firstText = "To leave in the menu?";
            q.secondText = "The score will be lost!";
            break;
        case QuestionRepetition: q.firstText = "Three identical courses!"; break;
        case QuestionSurrender: q.firstText = "You wish to surrender?"; break;
        case QuestionOfferDraw: q.firstText = "You wish to offer a drawn game?"; break;
        case QuestionAgreeDraw: q.firstText = "You agree a drawn game?"; break;
        case QuestionOpponentSurrendered: q.firstText = "Your opponent has surrendered!"; break;
        case QuestionOpponentAgreedDraw: q.firstText = "Your opponent has agreed on a drawn game."; break;
        case QuestionOpponentRefusedDraw: q.firstText = "Your opponent has disagreed on a drawn game."; break;
        case QuestionTimeUp: q.firstText = "Your time is up!"; break;
        case QuestionOpponentTimeUp: q.firstText = "Your opponent\u0451s time has expired!"; break;
        case QuestionClubRepeat:
            q.firstText = "Could not connect to server!";
            q.secondText = "Repeat?";
            break;
        case QuestionWriteRepeat:
            q.firstText = "Unable to write the result of the game!";
            q.secondText = "Repeat?";
            q.oneLine = true;
            break;
        default: break;
    }
    const bool notice = state == QuestionRepetition ||
                        (state >= QuestionOpponentSurrendered && state <= QuestionOpponentRefusedDraw) ||
                        state == QuestionTimeUp || state == QuestionOpponentTimeUp;
    q.kind = notice ? QuestionKind::Notice : QuestionKind::YesNo;
    if (state >= QuestionLeaveGame && state <= QuestionLeaveGameScore)
        q.animation = "GExit2";
    else if (state >= QuestionLeaveMenu && state <= QuestionLeaveMenuScore)
        q.animation = "GBack";
    else if (notice)
        q.animation = "GZnak1";
    else
        q.animation = "GZnak2";
    return q;
}

}  // namespace korvel
