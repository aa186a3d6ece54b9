#pragma once

#include <array>
#include <cstdint>

#include "endgame/RewardType.h"

// One reward-track item and how the two end-of-level panels frame its picture. Authored data.
struct Item {
    // The item's index in the shop catalogue's list for its kind.
    int32_t id = 0;
    // Which list `id` indexes.
    RewardType type = RewardType::Car;
    // Local position (canvas px, x y z; z unused) and scale of the picture in the win panel's
    // progress preview.
    std::array<float, 3> rewPreview_Offset{0.0f, 0.0f, 0.0f};
    std::array<float, 3> rewPreview_Scale{1.0f, 1.0f, 1.0f};
    // The same on the claim panel.
    std::array<float, 3> rewClaim_Offset{0.0f, 0.0f, 0.0f};
    std::array<float, 3> rewClaim_Scale{1.0f, 1.0f, 1.0f};
};
