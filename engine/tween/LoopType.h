#pragma once

namespace engine {

// How a tween with several loops goes from one loop to the next.
enum class LoopType {
    // Each loop starts again from the start value.
    Restart,
    // Loops alternate forwards and backwards (the ease runs backwards too).
    Yoyo,
    // Each loop goes on from where the last ended, by the same change (a value tween going from
    // 0 to 10 goes on to 20, 30, ...). Sequences treat it as Restart.
    Incremental,
};

}  // namespace engine
