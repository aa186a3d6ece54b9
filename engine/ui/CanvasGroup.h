#pragma once

#include "engine/core/Component.h"

namespace engine {

// Settings for a whole UI subtree (a panel): its fade and whether it takes the pointer.
class CanvasGroup : public Component {
public:
    // Multiplies the alpha of every graphic in the subtree, 0..1.
    float alpha = 1.0f;
    // False: no selectable in the subtree reacts (they draw as disabled).
    bool interactable = true;
    // False: presses go through the subtree as if it were not there.
    bool blocksRaycasts = true;

    const char* typeName() const override { return "CanvasGroup"; }
};

}  // namespace engine
