/*
 * Splits an outline into convex pieces once, when the points are set, and keeps them with the
 * self-crossing flag; building shapes later reads that stored result.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <utility>

#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ConvexDecomposition::Result split = ConvexDecomposition::Decompose(points_);
    pieces_ = std::move(split.pieces);
    selfIntersecting_ = split.selfIntersecting;
    MarkShapeChanged();
}

void PolygonCollider2D::BuildShapes(std::vector<Shape>& out) const {
    if (selfIntersecting_) {
        ReportBadField("points", "the outline crosses itself; its pieces may cover more than it");
    } else if (pieces_.empty() && !points_.empty()) {
        // An outline with no points at all also gives no shape, but without a message.
        ReportBadField("points", "fewer than 3 distinct corners; the collider has no shape");
    }
    for (const auto& piece : pieces_)
        out.push_back({Shape::Kind::Polygon, piece, 0.0f});
}

}  // namespace engine
