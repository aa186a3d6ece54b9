/*
 * Stores a frame's geometry in shared buffers, compares it with another frame's, and draws it in
 * batches. Submit appends vertices and indices and records an item with its offsets and its
 * bounds. Sort moves only the items, which still find their geometry through those offsets and
 * their bounds through `sequence`. LastCover and AppendFrom walk the items as they stand, so they
 * follow submission order only before Sort. Draw leaves the items in place, which lets one queue
 * be drawn for several areas; Clear or Flush empties it.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace engine {

namespace {

// Gives NaN bounds as soon as one vertex is not finite; callers test for that with Finite before
// they trust the rectangle.
Rect Bounds(std::span<const Vertex> vertices) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex& v : vertices) {
        // Geometry that is nowhere has no bounds.
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) {
            const float nowhere = std::numeric_limits<float>::quiet_NaN();
            return {nowhere, nowhere, nowhere, nowhere};
        }
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Also fails for finite vertices so far apart that the width or height overflowed to infinity.
bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

// Edges count as meeting, so a flat item of no width or height is still found. Comparisons with
// NaN are false, which is why Finite has to be asked first.
bool Meet(const Rect& a, const Rect& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

}  // namespace

void RenderQueue::Clear() {
    items_.clear();
    bounds_.clear();
    vertices_.clear();
    indices_.clear();
}

void RenderQueue::Submit(RenderKey key, TextureId texture, std::span<const Vertex> vertices,
                         std::span<const int> indices, BlendMode blend, std::optional<Rect> clip) {
    // Fewer than three indices make no triangle. Returning before anything is appended keeps
    // `items_` and `bounds_` the same length.
    if (vertices.empty() || indices.size() < 3) return;
    // The offsets are the buffer sizes before the append, so the item has to be built first.
    // Leftover indices are cut off: 7 indices give an indexCount of 7 - 7 % 3 = 6.
    Item item{key,
              static_cast<uint32_t>(items_.size()),
              texture,
              blend,
              clip,
              static_cast<uint32_t>(vertices_.size()),
              static_cast<uint32_t>(vertices.size()),
              static_cast<uint32_t>(indices_.size()),
              static_cast<uint32_t>(indices.size() - indices.size() % 3)};
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.begin() + item.indexCount);
    items_.push_back(item);
    bounds_.push_back(Bounds(vertices));
}

void RenderQueue::SubmitQuad(RenderKey key, TextureId texture, const Vec2 (&c)[4], Color tint,
                             Rect uv, BlendMode blend, std::optional<Rect> clip) {
    const Vertex v[4] = {{c[0], tint, {uv.x, uv.y}},
                         {c[1], tint, {uv.right(), uv.y}},
                         {c[2], tint, {uv.right(), uv.bottom()}},
                         {c[3], tint, {uv.x, uv.bottom()}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Submit(key, texture, v, kIndices, blend, clip);
}

// Bounds are not compared, since they follow from the vertices. The empty test keeps memcmp away
// from the possibly null data pointer of an empty vector.
bool RenderQueue::SameAs(const RenderQueue& other) const {
    // Bitwise on the vertices: a value that changed in its last bit still changed.
    return items_ == other.items_ && indices_ == other.indices_ &&
           vertices_.size() == other.vertices_.size() &&
           (vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                             vertices_.size() * sizeof(Vertex)) == 0);
}

bool RenderQueue::ChangedAreas(const RenderQueue& shown, std::vector<Rect>& areas) const {
    // Equal sizes let the loop below index both queues with the same `i`.
    if (items_.size() != shown.items_.size() || vertices_.size() != shown.vertices_.size() ||
        indices_.size() != shown.indices_.size()) {
        return false;
    }
    // The caller may have gathered areas from another queue in the same vector, so a failure takes
    // back only what this call added.
    const size_t before = areas.size();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        const Item& b = shown.items_[i];
        // Equality covers key, texture, blend, clip, offsets and counts, so past this test only
        // vertex or index values can differ.
        if (!(a == b)) {
            areas.resize(before);
            return false;
        }
        const bool sameGeometry =
            std::memcmp(&vertices_[a.firstVertex], &shown.vertices_[b.firstVertex],
                        a.vertexCount * sizeof(Vertex)) == 0 &&
            std::equal(indices_.begin() + a.firstIndex,
                       indices_.begin() + a.firstIndex + a.indexCount,
                       shown.indices_.begin() + b.firstIndex);
        if (sameGeometry) continue;
        const Rect now = bounds_[a.sequence];
        const Rect then = shown.bounds_[b.sequence];
        // Non-finite geometry cannot bound a change.
        if (!Finite(now) || !Finite(then)) {
            areas.resize(before);
            return false;
        }
        // The union covers both places, so the old picture is erased as well as the new one drawn:
        // an item 20 wide that moved from x 50 to x 10 gives x 10, width 60.
        const float x0 = std::min(now.x, then.x), y0 = std::min(now.y, then.y);
        const float x1 = std::max(now.right(), then.right());
        const float y1 = std::max(now.bottom(), then.bottom());
        areas.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return true;
}

// Errs towards finding no cover: an item that fails any test is passed over, which costs only
// extra drawing, while a wrong cover would hide items that show.
std::optional<size_t> RenderQueue::LastCover(const RenderBackend& backend) const {
    const Rect canvas{0.0f, 0.0f, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
    auto contains = [](const Rect& outer, const Rect& inner) {
        return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
               outer.bottom() >= inner.bottom();
    };
    auto covers = [&](const Item& it) {
        if (it.vertexCount != 4 || it.indexCount != 6 || it.blend != BlendMode::Alpha) return false;
        if (it.clip && !contains(*it.clip, canvas)) return false;
        const Rect& b = bounds_[it.sequence];
        if (!Finite(b) || !contains(b, canvas)) return false;
        if (it.texture != kNoTexture && !backend.textureOpaque(it.texture)) return false;
        // Every corner of the bounds once, so the quad is the rectangle itself.
        int corners[4] = {-1, -1, -1, -1};
        for (uint32_t k = 0; k < 4; ++k) {
            const Vertex& v = vertices_[it.firstVertex + k];
            // The vertex alpha tints the texture, so even an opaque texture covers only when all
            // four corners are fully opaque.
            if (v.color.a < 1.0f) return false;
            const bool left = v.position.x == b.x, right = v.position.x == b.right();
            const bool top = v.position.y == b.y, bottom = v.position.y == b.bottom();
            if ((!left && !right) || (!top && !bottom)) return false;
            // Bit 0 is right and bit 1 is bottom: 0 top left, 1 top right, 2 bottom left, 3 bottom
            // right. A corner met twice means another is missing, so the quad does not fill its
            // bounds.
            const int corner = (right ? 1 : 0) + (bottom ? 2 : 0);
            if (corners[corner] != -1) return false;
            corners[corner] = static_cast<int>(k);
        }
        // Two triangles on one diagonal: they share exactly two opposite corners.
        const int* idx = &indices_[it.firstIndex];
        // For the indices 0, 1, 2, 0, 2, 3 of SubmitQuad, vertices 0 and 2 are shared. They sit at
        // corners 0 and 3, so `shared` is 2 and `sharedCorners` is 0b1001.
        int shared = 0, sharedCorners = 0;
        for (int a = 0; a < 3; ++a) {
            for (int c = 3; c < 6; ++c) {
                if (idx[a] != idx[c]) continue;
                ++shared;
                for (int corner = 0; corner < 4; ++corner) {
                    if (corners[corner] == idx[a]) sharedCorners |= 1 << corner;
                }
            }
        }
        // A repeated index makes a triangle without area, which would leave half of the canvas
        // uncovered.
        const bool distinctFirst = idx[0] != idx[1] && idx[1] != idx[2] && idx[0] != idx[2];
        const bool distinctSecond = idx[3] != idx[4] && idx[4] != idx[5] && idx[3] != idx[5];
        // Corners 0 and 3 (top left, bottom right), or 1 and 2, are opposite.
        return distinctFirst && distinctSecond && shared == 2 &&
               (sharedCorners == 0b1001 || sharedCorners == 0b0110);
    };
    // Searched from the end, so the cover nearest the top is found and the most items beneath it
    // can be left out.
    for (size_t i = items_.size(); i-- > 0;) {
        if (covers(items_[i])) return i;
    }
    return std::nullopt;
}

// `other` must be a different queue: appending to the one being walked would invalidate its
// iterators and keep the loop from ending.
void RenderQueue::AppendFrom(const RenderQueue& other, size_t first) {
    for (size_t i = first; i < other.items_.size(); ++i) {
        Item item = other.items_[i];
        const auto vertexBegin = other.vertices_.begin() + item.firstVertex;
        const auto indexBegin = other.indices_.begin() + item.firstIndex;
        // Read while `sequence` still refers to `other`; the next lines renumber the item for this
        // queue. The indices are relative to the item's own vertices and are copied unchanged.
        const Rect bounds = other.bounds_[item.sequence];
        item.sequence = static_cast<uint32_t>(items_.size());
        item.firstVertex = static_cast<uint32_t>(vertices_.size());
        item.firstIndex = static_cast<uint32_t>(indices_.size());
        vertices_.insert(vertices_.end(), vertexBegin, vertexBegin + item.vertexCount);
        indices_.insert(indices_.end(), indexBegin, indexBegin + item.indexCount);
        items_.push_back(item);
        bounds_.push_back(bounds);
    }
}

void RenderQueue::Sort() {
    // Stability is what keeps items of equal layer and order in the order they were submitted.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.key.sortingLayer != b.key.sortingLayer) {
            return a.key.sortingLayer < b.key.sortingLayer;
        }
        return a.key.sortingOrder < b.key.sortingOrder;
    });
}

void RenderQueue::Flush(RenderBackend& backend, bool sort) {
    if (sort) Sort();
    Draw(backend);
    Clear();
}

void RenderQueue::Draw(RenderBackend& backend, const Rect* area) {
    // Whether an item may show inside the area.
    auto shows = [&](const Item& it) {
        if (!area) return true;
        const Rect& b = bounds_[it.sequence];
        // The place of such an item is unknown, so it is drawn for every area rather than risk
        // leaving it out.
        if (!Finite(b)) return true;
        return Meet(b, *area) && (!it.clip || Meet(*it.clip, *area));
    };
    // Starts as no clip, so the backend must have none set on entry; the last line of the method
    // restores that state.
    std::optional<Rect> currentClip;
    size_t i = 0;
    while (i < items_.size()) {
        if (!shows(items_[i])) {
            ++i;
            continue;
        }
        const Item& first = items_[i];
        if (first.clip != currentClip) {
            if (first.clip) {
                backend.SetClipRect(*first.clip);
            } else {
                backend.ClearClipRect();
            }
            currentClip = first.clip;
        }
        // Clearing keeps the capacity, so these scratch buffers are reused from batch to batch.
        batchVertices_.clear();
        batchIndices_.clear();
        size_t j = i;
        // Neighbours with the same state become one call; the order stays that of the items.
        for (; j < items_.size(); ++j) {
            const Item& it = items_[j];
            // An item outside the area does not end the batch: with textures 1, 2, 1 and the
            // middle item out of reach, the outer two still share one call.
            if (!shows(it)) continue;
            if (it.texture != first.texture || it.blend != first.blend || it.clip != first.clip) {
                break;
            }
            // Indices are shifted by the vertices already in the batch: in a second quad after a
            // first of 4 vertices, 0, 1, 2 become 4, 5, 6.
            int base = static_cast<int>(batchVertices_.size());
            batchVertices_.insert(batchVertices_.end(), vertices_.begin() + it.firstVertex,
                                  vertices_.begin() + it.firstVertex + it.vertexCount);
            for (uint32_t k = 0; k < it.indexCount; ++k) {
                batchIndices_.push_back(base + indices_[it.firstIndex + k]);
            }
        }
        backend.DrawGeometry(first.texture, batchVertices_, batchIndices_, first.blend);
        // `j` is at the first item with a different state, or at the end. The item at `i` matches
        // itself, so each round moves on by at least one.
        i = j;
    }
    if (currentClip) backend.ClearClipRect();
}

}  // namespace engine
