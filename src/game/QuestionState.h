#pragma once
// The messages of the message and confirmation window `TFormQuest`, chosen by `QuestionState`, and the
// answers it returns. Which texts, buttons and animation each state shows is `QuestionLayout`.

#include <array>
#include <string>

#include "texts/Texts.h"

namespace korvel {

enum QuestionState : int {
    QuestionNone = 0,
    QuestionWon = 1,
    QuestionLost = 2,
    QuestionTopTenIn = 3,
    QuestionTopTenOut = 4,
    QuestionLeaveGame = 5,
    QuestionLeaveGameNet = 6,
    QuestionLeaveGameScore = 7,
    QuestionLeaveMenu = 8,
    QuestionLeaveMenuNet = 9,
    QuestionLeaveMenuScore = 10,
    QuestionRepetition = 11,
    QuestionSurrender = 12,
    QuestionOfferDraw = 13,
    QuestionAgreeDraw = 14,
    QuestionOpponentSurrendered = 15,
    QuestionOpponentAgreedDraw = 16,
    QuestionOpponentRefusedDraw = 17,
    QuestionDrawn = 18,
    QuestionTimeUp = 19,
    QuestionOpponentTimeUp = 20,
    // The club's questions after a failed request (Yes tries again).
    QuestionClubRepeat = 21,   // "Could not connect to server!" / "Repeat?"
    QuestionWriteRepeat = 22,  // "Unable to write the result of the game! Repeat?"
};

// `QuestionAnswer`: 0 nothing pressed yet; 1 the first button (Ok or Yes); 2 the second (To menu or No).
enum QuestionAnswerCode : int { AnswerNone = 0, AnswerFirst = 1, AnswerSecond = 2 };

enum class QuestionKind {
    Result,  // states 1, 2, 18: one large caption, "Ok" and "To menu"
    TopTen,  // states 3, 4: two captions, "Ok"
    YesNo,   // a word-wrapped text, "Yes" and "No"
    Notice,  // a word-wrapped text, "Ok"
};

struct QuestionLayout {
    QuestionKind kind = QuestionKind::YesNo;
    // Entries of the four-language table; the second is none for one-line texts.
    const TLangText* firstText = nullptr;
    const TLangText* secondText = nullptr;
    int clientWidth = 500;
    int clientHeight = 110;
    const char* animation = "";
    int stopFrame = -1;    // the frame the animation stops on; -1 plays it looping
    bool animate = true;   // a draw shows frame 0 without animation
    bool oneLine = false;  // the two texts joined by a space instead of a line break
};

QuestionLayout LayoutOfQuestion(QuestionState state);

}  // namespace korvel
