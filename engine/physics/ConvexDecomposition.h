#pragma once

#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

// Splits a simple polygon outline into convex pieces small enough for the physics engine:
// ear clipping into triangles, then merging neighbours while the result stays convex and
// within the vertex limit.
class ConvexDecomposition {
public:
    struct Result {
        // Convex pieces, counter-clockwise, each with 3..maxVertices points.
        std::vector<std::vector<Vec2>> pieces;
        // The outline crosses itself (or is otherwise not simple): the pieces still cover it,
        // but some may stick out of it.
        bool selfIntersecting = false;
    };

    // `outline` in either winding, not closed (the last point does not repeat the first).
    // Repeated and collinear points are dropped; fewer than 3 remaining give no pieces.
    static Result Decompose(const std::vector<Vec2>& outline, int maxVertices = 8);

    // Positive for counter-clockwise outlines.
    static float SignedArea(const std::vector<Vec2>& outline);
    // Counter-clockwise and no reflex corner.
    static bool IsConvex(const std::vector<Vec2>& ccwOutline);
};

}  // namespace engine
