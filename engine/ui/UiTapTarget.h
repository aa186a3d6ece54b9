#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// What the driver's "tap" needs to know about a UI object (UiEventSystem::TapTargetOf).
struct UiTapTarget {
    // The object is active in the hierarchy and has a rectangle.
    bool active = false;
    // It carries a selectable (a button, slider, input field ...).
    bool selectable = false;
    // No selectable, or one that is interactable now.
    bool interactable = false;
    // A press at the centre would reach it (its own graphic, a child's, or one whose handler is
    // its own) rather than something drawn over it.
    bool reachable = false;
    // The centre of its rectangle, screen space (canvas px, origin top left, y down).
    Vec2 screenCenter;
};

}  // namespace engine
