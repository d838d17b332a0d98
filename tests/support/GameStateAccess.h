#pragma once
// The game's state for tests that set up a position or a state directly; everything else reads it through
// `Game::state()` or the match.

#include "game/Game.h"

namespace korvel {

struct GameStateAccess {
    static GameState& Of(Game& game) { return game.s; }
};

// The state of `game` to be set up.
inline GameState& EditState(Game& game) { return GameStateAccess::Of(game); }

}  // namespace korvel
