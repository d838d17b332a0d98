#include "game/QuestionState.h"

#include "texts/Texts.h"

namespace korvel {

QuestionLayout LayoutOfQuestion(QuestionState state) {
    QuestionLayout q;
    switch (state) {
        case QuestionWon:
        case QuestionLost:
        case QuestionDrawn:
            q.kind = QuestionKind::Result;
            q.firstText = state == QuestionWon    ? &kTxtYouHaveWon
                          : state == QuestionLost ? &kTxtYouHaveLost
                                                  : &kTxtDrawnGameExclaim;
            q.clientWidth = 470;
            q.clientHeight = 130;
            q.animation = state == QuestionLost ? "GWon" : "GWin";
            q.stopFrame = state == QuestionDrawn ? 0 : 14;
            q.animate = state != QuestionDrawn;
            return q;
        case QuestionTopTenIn:
        case QuestionTopTenOut:
            q.kind = QuestionKind::TopTen;
            q.firstText = state == QuestionTopTenIn ? &kTxtGotInTop10 : &kTxtNotGotInTop10;
            q.clientWidth = 560;
            q.clientHeight = 150;
            q.animation = state == QuestionTopTenIn ? "GSafeMBg" : "GSafeEBg";
            q.stopFrame = 10;
            return q;
        default: break;
    }
    switch (state) {
        case QuestionLeaveGame: q.firstText = &kTxtToLeaveGame; break;
        case QuestionLeaveGameNet:
            q.firstText = &kTxtToLeaveGame;
            q.secondText = &kTxtPartyConsideredLost;
            break;
        case QuestionLeaveGameScore:
            q.firstText = &kTxtToLeaveGame;
            q.secondText = &kTxtScoreWillBeLost;
            break;
        case QuestionLeaveMenu: q.firstText = &kTxtToLeaveInMenu; break;
        case QuestionLeaveMenuNet:
            q.firstText = &kTxtToLeaveInMenu;
            q.secondText = &kTxtPartyConsideredLost;
            break;
        case QuestionLeaveMenuScore:
            q.firstText = &kTxtToLeaveInMenu;
            q.secondText = &kTxtScoreWillBeLost;
            break;
        case QuestionRepetition: q.firstText = &kTxtThreeIdenticalCourses; break;
        case QuestionSurrender: q.firstText = &kTxtWishToSurrender; break;
        case QuestionOfferDraw: q.firstText = &kTxtWishToOfferDraw; break;
        case QuestionAgreeDraw: q.firstText = &kTxtAgreeDraw; break;
        case QuestionOpponentSurrendered: q.firstText = &kTxtOpponentSurrendered; break;
        case QuestionOpponentAgreedDraw: q.firstText = &kTxtOpponentAgreedDraw; break;
        case QuestionOpponentRefusedDraw: q.firstText = &kTxtOpponentDisagreedDraw; break;
        case QuestionTimeUp: q.firstText = &kTxtYourTimeIsUp; break;
        case QuestionOpponentTimeUp: q.firstText = &kTxtOpponentTimeExpired; break;
        case QuestionClubRepeat:
            q.firstText = &kTxtCouldNotConnectToServer;
            q.secondText = &kTxtRepeat;
            break;
        case QuestionWriteRepeat:
            q.firstText = &kTxtUnableToWriteResult;
            q.secondText = &kTxtRepeat;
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
