#pragma once

// Conversions between the engine's types and Box2D's, for the physics sources only (Box2D
// headers stay out of the engine's public headers).

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Vec2.h"

namespace engine::box2d {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace engine::box2d
