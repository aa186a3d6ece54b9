#pragma once

#include "engine/core/Color.h"

namespace engine {

// The tints a selectable gives its target graphic in each of its looks.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scales the tints' RGB (above 1 brightens).
    float colorMultiplier = 1.0f;
};

}  // namespace engine
