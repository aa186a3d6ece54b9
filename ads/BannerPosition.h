#pragma once

#include <cstdint>

// Where a banner or MREC is wanted on the screen.
enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    Center = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    CenterLeft = 7,
    CenterRight = 8,
};
