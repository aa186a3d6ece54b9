/*
 * Turns a list of points into segment shapes that share one radius. Replacing the points or the
 * radius marks the whole shape changed, while appending marks only an addition.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void EdgeCollider2D::AppendPoint(Vec2 point) {
    points_.push_back(point);
    // Edge i joins points i and i + 1, so the pieces before the new one stay as they are.
    if (points_.size() >= 2) MarkShapesAppended();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = radius;
    MarkShapeChanged();
}

float EdgeCollider2D::UsableRadius() const {
    float r = edgeRadius_;
    // Written as a negated test so that NaN, which fails the comparison, is also reported and
    // replaced by 0.
    if (!(r >= 0.0f && std::isfinite(r))) {
        ReportBadField("edgeRadius", "must be 0 or more, is " + std::to_string(r) + "; 0 is used");
        r = 0.0f;
    }
    return r;
}

void EdgeCollider2D::BuildShapes(std::vector<Shape>& out) const {
    BuildShapesFrom(0, out);
}

void EdgeCollider2D::BuildShapesFrom(size_t first, std::vector<Shape>& out) const {
    float r = UsableRadius();
    // With 4 points, `first` = 2 gives only the segment from point 2 to point 3.
    for (size_t i = first + 1; i < points_.size(); ++i) {
        out.push_back({Shape::Kind::Segment, {points_[i - 1], points_[i]}, r});
    }
}

}  // namespace engine
