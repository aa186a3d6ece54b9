#pragma once

#include <cstdint>

// The game's state. Changed only through GameController's state setter.
enum class GameState : int32_t {
    LOADING = 0,
    WAITDRAW = 1,
    PLAY = 2,
    ENDGAME = 3,  // declared, never entered
    WIN = 4,
    LOSE = 5,
    POPUP = 6,
};

// The state's name as the log and the driver spell it ("WAITDRAW"); a value outside the
// enumeration gives its number.
const char* GameStateName(GameState state);
// Parses a name given by the driver; false when it names no state.
bool ParseGameState(const char* name, GameState& out);
