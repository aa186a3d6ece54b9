/*
 * Produces one rounded rectangle centred on the local origin. The setters store any value and
 * queue a rebuild; BuildShapes does the checking, so a bad size gives no shape and a bad radius
 * becomes 0.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <string>

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    MarkShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = radius;
    MarkShapeChanged();
}

void BoxCollider2D::BuildShapes(std::vector<Shape>& out) const {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(size_.x > 0.0f && size_.y > 0.0f && std::isfinite(size_.x) && std::isfinite(size_.y))) {
        ReportBadField("size", "must be positive, is " + std::to_string(size_.x) + " x " +
                                   std::to_string(size_.y) + "; the collider has no shape");
        return;
    }
    float rounding = edgeRadius_;
    if (!(rounding >= 0.0f && std::isfinite(rounding))) {
        ReportBadField("edgeRadius", "must be 0 or more; 0 is used");
        rounding = 0.0f;
    }
    Vec2 h = size_ * 0.5f;
    out.push_back(
        {Shape::Kind::Polygon, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, rounding});
}

}  // namespace engine
