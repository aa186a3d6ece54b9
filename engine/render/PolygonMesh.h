#pragma once

#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Vertex.h"

namespace engine {

// Triangles of a filled simple polygon (any winding, convex or not) with an antialiasing
// fringe: a strip around the outline `fringe` units wide fading to transparent, straddling
// the edge so the shape keeps its size. The units are the caller's (world or canvas).
class PolygonMesh {
public:
    // Appends to `vertices` and `indices` (indices relative to the vertices appended). False,
    // with nothing appended, for fewer than three distinct points or a self-crossing outline.
    static bool Fill(std::span<const Vec2> outline, Color color, float fringe,
                     std::vector<Vertex>& vertices, std::vector<int>& indices);
};

}  // namespace engine
