#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Points closer than this are one point; turns flatter than this (relative) are straight.
constexpr float kWeld = 1e-4f;
constexpr float kStraight = 1e-6f;

float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, c - b);
}

// A corner is flat when its turn is tiny next to the lengths of its two sides.
bool IsFlat(Vec2 a, Vec2 b, Vec2 c) {
    float scale = (b - a).Length() * (c - b).Length();
    return std::fabs(Cross(a, b, c)) <= kStraight * std::max(scale, 1e-12f);
}

std::vector<Vec2> Clean(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (Vec2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || Vec2::Distance(pts.back(), p) > kWeld) pts.push_back(p);
    }
    while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= kWeld)
        pts.pop_back();
    // Dropping one flat corner can flatten its neighbour; repeat until none is left.
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            if (IsFlat(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
                --i;
            }
        }
    }
    return pts;
}

// Whether segments ab and cd cross at a point inside both.
bool SidesCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool HasCrossingSides(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing side
            if (SidesCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
        }
    }
    return false;
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Boundary counts as inside, so an outline touching itself does not yield a bad ear.
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Triangles as indices into `pts` (counter-clockwise).
std::vector<std::vector<int>> EarClip(const std::vector<Vec2>& pts, bool* stuck) {
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> tris;
    while (ring.size() > 3) {
        size_t n = ring.size();
        int ear = -1;
        for (size_t i = 0; i < n && ear < 0; ++i) {
            Vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
            if (Cross(a, b, c) <= 0.0f) continue;
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                int k = ring[j];
                if (k == ring[(i + n - 1) % n] || k == ring[i] || k == ring[(i + 1) % n]) continue;
                Vec2 p = pts[k];
                if (p == a || p == b || p == c) continue;
                blocked = InsideTriangle(p, a, b, c);
            }
            if (!blocked) ear = static_cast<int>(i);
        }
        if (ear < 0) {
            // Not a simple outline. Cut the sharpest convex corner anyway so the result still
            // covers the area; fall back to any corner when none is convex.
            *stuck = true;
            float best = -1.0f;
            for (size_t i = 0; i < n; ++i) {
                float turn =
                    Cross(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]);
                if (turn > best) {
                    best = turn;
                    ear = static_cast<int>(i);
                }
            }
            if (ear < 0) ear = 0;
        }
        size_t e = static_cast<size_t>(ear);
        tris.push_back({ring[(e + n - 1) % n], ring[e], ring[(e + 1) % n]});
        ring.erase(ring.begin() + ear);
    }
    if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0.0f) {
        tris.push_back(ring);
    }
    return tris;
}

bool ConvexIndices(const std::vector<Vec2>& pts, const std::vector<int>& poly) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        if (Cross(pts[poly[(i + n - 1) % n]], pts[poly[i]], pts[poly[(i + 1) % n]]) < 0.0f) {
            return false;
        }
    }
    return true;
}

// Joins p and q across an edge they share (a->b in p, b->a in q); empty when they share none.
std::vector<int> Join(const std::vector<int>& p, const std::vector<int>& q) {
    size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) {
        int a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            if (q[j] != b || q[(j + 1) % nq] != a) continue;
            std::vector<int> out;
            for (size_t k = 0; k < np; ++k)
                out.push_back(p[(i + 1 + k) % np]);  // b .. a
            for (size_t k = 2; k < nq; ++k)
                out.push_back(q[(j + k) % nq]);  // after a .. before b
            return out;
        }
    }
    return {};
}

// Drops corners that the merge made straight.
std::vector<int> DropFlat(const std::vector<Vec2>& pts, std::vector<int> poly) {
    for (size_t i = 0; i < poly.size() && poly.size() > 3;) {
        size_t n = poly.size();
        if (IsFlat(pts[poly[(i + n - 1) % n]], pts[poly[i]], pts[poly[(i + 1) % n]])) {
            poly.erase(poly.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return poly;
}

}  // namespace

float ConvexDecomposition::SignedArea(const std::vector<Vec2>& outline) {
    float twice = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        twice += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
    }
    return twice * 0.5f;
}

bool ConvexDecomposition::IsConvex(const std::vector<Vec2>& ccwOutline) {
    size_t n = ccwOutline.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        if (Cross(ccwOutline[(i + n - 1) % n], ccwOutline[i], ccwOutline[(i + 1) % n]) < 0.0f) {
            return false;
        }
    }
    return true;
}

ConvexDecomposition::Result ConvexDecomposition::Decompose(const std::vector<Vec2>& outline,
                                                           int maxVertices) {
    Result result;
    maxVertices = std::max(maxVertices, 3);
    std::vector<Vec2> pts = Clean(outline);
    if (pts.size() < 3) return result;
    result.selfIntersecting = HasCrossingSides(pts);
    if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
    if (!result.selfIntersecting && static_cast<int>(pts.size()) <= maxVertices && IsConvex(pts)) {
        result.pieces.push_back(pts);
        return result;
    }

    bool stuck = false;
    std::vector<std::vector<int>> pieces = EarClip(pts, &stuck);
    result.selfIntersecting = result.selfIntersecting || stuck;
    // Merge greedily in a fixed order so the same outline always gives the same pieces.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                std::vector<int> joined = Join(pieces[i], pieces[j]);
                if (joined.empty()) continue;
                joined = DropFlat(pts, std::move(joined));
                if (static_cast<int>(joined.size()) > maxVertices) continue;
                if (!ConvexIndices(pts, joined)) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
    for (const auto& piece : pieces) {
        std::vector<Vec2> poly;
        for (int k : piece)
            poly.push_back(pts[k]);
        result.pieces.push_back(std::move(poly));
    }
    return result;
}

}  // namespace engine
