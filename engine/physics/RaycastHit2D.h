#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;

// The first thing a ray or circle cast met; empty (false) when it met nothing.
struct RaycastHit2D {
    // The collider that was hit; null when nothing was.
    Collider2D* collider = nullptr;
    // World point where the cast touched the collider's surface.
    Vec2 point{};
    // Surface normal at that point, pointing away from the collider.
    Vec2 normal{};
    // How far the cast travelled along its direction before the touch, in world units; 0 when
    // it started touching.
    float distance = 0.0f;
    // `distance` as a fraction of the cast's maximum distance.
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
