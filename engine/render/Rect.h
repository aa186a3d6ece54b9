#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// An axis-aligned rectangle: top-left corner and size, in whatever units its user says
// (reference-canvas pixels for clipping and quads, 0..1 for texture coordinates).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;

    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    static constexpr Rect Unit() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
};

}  // namespace engine
