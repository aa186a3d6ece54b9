#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle centred on the object (plus offset), optionally with rounded corners.
class BoxCollider2D : public Collider2D {
public:
    const char* typeName() const override { return "BoxCollider2D"; }

    // Width and height, world units before scale; both must be positive.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    // Rounding around the rectangle: it grows by this much on every side.
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    Vec2 size_{1.0f, 1.0f};
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
