#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// An open polyline through its points (object space), collidable from both sides. With an
// edge radius it is a chain of capsules that thick on each side, so a body resting on it sits
// that much higher than on a bare edge. Fewer than two points make no shape.
class EdgeCollider2D : public Collider2D {
public:
    const char* typeName() const override { return "EdgeCollider2D"; }

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    // Adds a point at the end. Only the new edge enters the simulation, so a polyline growing
    // point by point (a line being drawn) costs the same per point however long it is.
    void AppendPoint(Vec2 point);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    // World units before scale; 0 or more.
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(std::vector<Shape>& out) const override;
    void BuildShapesFrom(size_t first, std::vector<Shape>& out) const override;

private:
    float UsableRadius() const;

    std::vector<Vec2> points_;
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
