#pragma once
// The next game as the windows that choose it return it (the club members window, the connection window,
// the tournament lobby): the slot, whether it is a network game and in which role, the two names, the
// opponent's rating at an online tournament table, and whether the start was confirmed. The match starts
// the game from it; the windows never see the game's state.

#include <string>

#include "game/GameState.h"

namespace korvel {

struct GameSetup {
    int GameSlot = kNoGameSlot;
    bool NetGame = false;
    int NetRole = 0;  // 1 server, 2 client
    std::string OwnName;
    std::string OpponentName;
    double OpponentRating = 0.0;  // the opponent's tournament rating at an online tournament table
    bool StartConfirmed = false;
};

}  // namespace korvel
