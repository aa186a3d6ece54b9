/*
 * Translates states to names and back through one table indexed by the enum's value, so the
 * table's order must follow the enum.
 */
#include "game/GameState.h"

#include <cstring>
#include <string>

namespace {
constexpr const char* kNames[] = {"LOADING", "WAITDRAW", "PLAY", "ENDGAME", "WIN", "LOSE", "POPUP"};
}

const char* GameStateName(GameState state) {
    auto index = static_cast<int32_t>(state);
    if (index >= 0 && index < static_cast<int32_t>(std::size(kNames))) return kNames[index];
    // Keeps the text alive after return; the next out-of-range call on the same thread overwrites
    // it.
    thread_local std::string number;
    number = std::to_string(index);
    return number.c_str();
}

bool ParseGameState(const char* name, GameState& out) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (std::strcmp(name, kNames[i]) == 0) {
            out = static_cast<GameState>(i);
            return true;
        }
    }
    return false;
}
