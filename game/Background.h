#pragma once

#include <string>

// The level's own background for a range of level numbers: the sprites of its two layers.
struct Background {
    int levelMin = 1;          // first level it applies to
    int levelMax = 1;          // last level it applies to, inclusive
    std::string backgroundL1;  // far layer sprite
    std::string backgroundL2;  // near layer sprite
};
