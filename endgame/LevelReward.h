#pragma once

#include "endgame/Item.h"

// What a reward-track level carries.
struct LevelReward {
    Item itemReward;
};
