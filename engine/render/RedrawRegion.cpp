/*
 * Gathers rectangles to redraw into a short list that covers everything added. Add first merges a
 * new rectangle with those it can join at little extra area, then joins the cheapest pairs until
 * the list fits kMaxRects.
 */
#include "engine/render/RedrawRegion.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

float AreaOf(const Rect& r) {
    return r.width * r.height;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// Pixels that drawing the two as one draws beyond drawing each of them.
float Growth(const Rect& a, const Rect& b) {
    return AreaOf(Union(a, b)) - (AreaOf(a) + AreaOf(b) - Overlap(a, b));
}

}  // namespace

void RedrawRegion::Add(Rect r) {
    // Written as negated comparisons so that NaN sizes are turned away too.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    // A merge grows the rectangle, which may then take in another.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (Growth(rects_[i], r) <= kMergeSlack) {
                // The grown rectangle leaves the list and is tried again from the start. Each
                // merge removes an entry, so this ends.
                r = Union(rects_[i], r);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(r);
    while (rects_.size() > kMaxRects) {
        size_t bestA = 0, bestB = 1;
        float best = std::numeric_limits<float>::max();
        for (size_t a = 0; a < rects_.size(); ++a) {
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                const float growth = Growth(rects_[a], rects_[b]);
                if (growth < best) {
                    best = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const Rect joined = Union(rects_[bestA], rects_[bestB]);
        // bestB is the higher index, so erasing it leaves bestA valid.
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
        rects_[bestA] = joined;
    }
}

// Overlapping rectangles count their shared part more than once.
float RedrawRegion::area() const {
    float total = 0.0f;
    for (const Rect& r : rects_)
        total += AreaOf(r);
    return total;
}

}  // namespace engine
