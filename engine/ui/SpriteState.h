#pragma once

#include "engine/render/Sprite.h"

namespace engine {

// The pictures a selectable with the SpriteSwap transition shows instead of its image's own;
// an empty one keeps the image's sprite in that look.
struct SpriteState {
    Sprite pressedSprite;
    Sprite disabledSprite;
};

}  // namespace engine
