#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

// The parts of a frame to draw again, as a few rectangles: two that would cost about as much
// drawn as one become one, and there are never more than a handful, since each costs a walk
// over the frame's items. Rectangles of nothing (no width or height) are left out.
class RedrawRegion {
public:
    // At most this many rectangles.
    static constexpr size_t kMaxRects = 8;
    // Two rectangles become one when that draws no more than this many pixels more.
    static constexpr float kMergeSlack = 64.0f * 64.0f;

    void Clear() { rects_.clear(); }
    void Add(Rect r);
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // Pixels covered (overlaps counted once per rectangle; merged ones do not overlap much).
    float area() const;

private:
    std::vector<Rect> rects_;
};

}  // namespace engine
