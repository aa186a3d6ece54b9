#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A disc centred on the object (plus offset).
class CircleCollider2D : public Collider2D {
public:
    const char* typeName() const override { return "CircleCollider2D"; }

    // World units before scale; 0 or more.
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
