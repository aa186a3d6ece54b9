#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// What a UI target hears about the primary pointer. Positions are screen points: reference
// canvas pixels with the origin at the top left and y down, as engine::Input reports them.
struct PointerEventData {
    // Where the pointer is now.
    Vec2 position;
    // Where the press that this event belongs to began.
    Vec2 pressPosition;
    // How far the pointer moved since the previous event of this press.
    Vec2 delta;
};

}  // namespace engine
