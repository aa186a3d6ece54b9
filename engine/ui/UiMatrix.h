#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// A 2D affine map: p' = (a * x + c * y + tx, b * x + d * y + ty). RectTransform composes these
// down the UI hierarchy (translate, rotate, scale, like Transform) to reach canvas space.
struct UiMatrix {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // Translation, then rotation (degrees counter-clockwise), then scale, applied to a point
    // in that reverse order: the local frame of a child in its parent.
    static UiMatrix TRS(Vec2 translation, float degrees, Vec2 scale) {
        Vec2 ex = Vec2{1.0f, 0.0f}.Rotated(degrees) * scale.x;
        Vec2 ey = Vec2{0.0f, 1.0f}.Rotated(degrees) * scale.y;
        return {ex.x, ex.y, ey.x, ey.y, translation.x, translation.y};
    }

    UiMatrix operator*(const UiMatrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only (directions, offsets).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // False (and `out` untouched) when the map squashes the plane (a scale of 0).
    bool Inverse(UiMatrix& out) const {
        float det = Determinant();
        if (det > -1e-9f && det < 1e-9f) return false;
        float inv = 1.0f / det;
        out = {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    // Rotation-free: x stays x and y stays y (text can then snap to output pixels).
    bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }
};

}  // namespace engine
