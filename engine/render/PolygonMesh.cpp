/*
 * Turns an outline into triangles plus a soft edge. Fill drops repeated points, makes the winding
 * counter-clockwise, builds an inner and an outer copy of the ring, and clips ears to get triangle
 * indices. The output vectors are touched only once triangulation has succeeded, so a false return
 * leaves them as they were.
 */
#include "engine/render/PolygonMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMiterLimit = 3.0f;

float SignedArea(const std::vector<Vec2>& p) {
    float area = 0.0f;
    for (size_t i = 0; i < p.size(); ++i)
        area += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return area * 0.5f;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0.0f && Vec2::Cross(c - b, p - b) >= 0.0f &&
           Vec2::Cross(a - c, p - c) >= 0.0f;
}

}  // namespace

bool PolygonMesh::Fill(std::span<const Vec2> outline, Color color, float fringe,
                       std::vector<Vertex>& vertices, std::vector<int>& indices) {
    std::vector<Vec2> p;
    for (Vec2 v : outline) {
        if (p.empty() || Vec2::Distance(p.back(), v) > 1e-6f) p.push_back(v);
    }
    if (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
    if (p.size() < 3 || std::abs(SignedArea(p)) < 1e-9f) return false;
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());  // counter-clockwise from here
    const int n = static_cast<int>(p.size());

    // Ear clipping over the outline pulled in by half the fringe.
    std::vector<Vec2> inner(n), outer(n);
    for (int i = 0; i < n; ++i) {
        Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        Vec2 n0 = Vec2{(b - a).y, -(b - a).x}.Normalized();  // outward for counter-clockwise
        Vec2 n1 = Vec2{(c - b).y, -(c - b).x}.Normalized();
        Vec2 m = (n0 + n1).Normalized();
        float cosHalf = Vec2::Dot(m, n0);
        // Moving a corner by 1/cosHalf keeps both edges offset by the same distance: a square
        // corner has cosHalf 0.707 and moves 1.414 times half the fringe. The limit stops sharp
        // spikes from shooting out.
        float miter = cosHalf > 1.0f / kMiterLimit ? 1.0f / cosHalf : kMiterLimit;
        // Opposite normals cancel where the outline doubles back, leaving no usable direction.
        if (m.LengthSquared() < 0.5f) m = n0;
        inner[i] = b - m * (miter * fringe * 0.5f);
        outer[i] = b + m * (miter * fringe * 0.5f);
    }
    std::vector<int> ring(n), triangles;
    for (int i = 0; i < n; ++i)
        ring[i] = i;
    int guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t k = 0; k < ring.size(); ++k) {
            int ia = ring[(k + ring.size() - 1) % ring.size()], ib = ring[k],
                ic = ring[(k + 1) % ring.size()];
            // Ears are tested on the original points; their indices then serve the inner ring,
            // which has the same order.
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            if (Vec2::Cross(b - a, c - b) <= 0.0f) continue;  // a reflex corner is no ear
            bool empty = true;
            for (int j : ring) {
                if (j != ia && j != ib && j != ic && InTriangle(p[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(k));
            clipped = true;
            break;
        }
        if (!clipped) return false;  // the outline crosses itself
    }
    triangles.insert(triangles.end(), ring.begin(), ring.end());

    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i)
        vertices.push_back({inner[i], color, {}});
    for (int i = 0; i < n; ++i)
        vertices.push_back({outer[i], color.WithAlpha(0.0f), {}});
    for (int t : triangles)
        indices.push_back(base + t);
    if (fringe > 0.0f) {
        // Each edge gets two triangles between the rings. With n = 4, base 0 and i = 3 they are
        // 3,0,4 and 3,4,7.
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            indices.insert(indices.end(), {base + i, base + j, base + n + j, base + i, base + n + j,
                                           base + n + i});
        }
    }
    return true;
}

}  // namespace engine
