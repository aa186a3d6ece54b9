/*
 * Describes a disc as one Circle piece at the local origin; a negative, NaN or infinite radius is
 * reported at build time and becomes 0.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <string>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
    float r = radius_;
    if (!(r >= 0.0f && std::isfinite(r))) {
        ReportBadField("radius", "must be 0 or more, is " + std::to_string(r) + "; 0 is used");
        r = 0.0f;
    }
    out.push_back({Shape::Kind::Circle, {{0.0f, 0.0f}}, r});
}

}  // namespace engine
