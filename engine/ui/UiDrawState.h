#pragma once

#include <optional>

#include "engine/render/Rect.h"

namespace engine {

// What a canvas hands each graphic it draws: what the ancestors contribute to its look.
struct UiDrawState {
    // The product of the alphas of the enclosing CanvasGroups.
    float alpha = 1.0f;
    // The screen rectangle the enclosing RectMasks leave visible, if any.
    std::optional<Rect> clip;
};

}  // namespace engine
