#pragma once

namespace engine {

// Where a pointer (the mouse or one finger) is in its press.
enum class PointerPhase {
    Began,       // went down
    Moved,       // down and moved
    Stationary,  // down and still
    Ended,       // lifted
    Canceled,    // taken away by the system (a call, a gesture); treat like Ended without acting
};

}  // namespace engine
