#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {

// One corner of the triangles every drawing ends up as. `position` is in reference-canvas
// pixels (origin top left, y down) when it reaches a backend; `uv` is 0..1 across the texture
// (ignored when drawing without one); `color` multiplies the texture, straight alpha.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

}  // namespace engine
