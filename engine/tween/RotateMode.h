#pragma once

namespace engine {

// How a rotation tween reads its angle (degrees, counter-clockwise).
enum class RotateMode {
    // To the given angle by the shorter way round (350 to 10 turns +20). The angle is first
    // rewritten by whole turns when needed (350 becomes -10), so the tween ends on exactly the
    // angle asked for.
    Shortest,
    // To the given angle as a plain number, through as many turns as that takes: 0 to 360 is one
    // whole turn, 350 to 10 turns -340.
    FullTurn,
    // By the given angle from wherever the rotation is when the tween starts.
    Relative,
};

}  // namespace engine
