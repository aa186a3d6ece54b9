#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A filled outline through its points (object space). Concave outlines are split into convex
// pieces; an outline that crosses itself is logged and covered as well as it can be.
class PolygonCollider2D : public Collider2D {
public:
    const char* typeName() const override { return "PolygonCollider2D"; }

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    // The convex pieces the outline was split into (counter-clockwise).
    const std::vector<std::vector<Vec2>>& convexPieces() const { return pieces_; }

protected:
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    std::vector<Vec2> points_;
    std::vector<std::vector<Vec2>> pieces_;
    bool selfIntersecting_ = false;
};

}  // namespace engine
