#pragma once

#include "engine/core/Vec2.h"
#include "engine/input/PointerPhase.h"

namespace engine {

// One finger on the screen as seen during the current frame.
struct Touch {
    // The pointer id the window gave this finger; stays the same for the whole press.
    int id = 0;
    // What happened to the finger since the previous frame.
    PointerPhase phase = PointerPhase::Began;
    // Where the finger is, in reference-canvas pixels (1080 x 1920, origin top left).
    Vec2 position;
    // How far it moved since the previous frame, in reference-canvas pixels.
    Vec2 deltaPosition;
};

}  // namespace engine
