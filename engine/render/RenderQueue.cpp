#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace engine {

void RenderQueue::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
}

void RenderQueue::Submit(RenderKey key, TextureId texture, std::span<const Vertex> vertices,
                         std::span<const int> indices, BlendMode blend, std::optional<Rect> clip) {
    if (vertices.empty() || indices.size() < 3) return;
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

bool RenderQueue::SameAs(const RenderQueue& other) const {
    // Bitwise on the vertices: a value that changed in its last bit still changed.
    return items_ == other.items_ && indices_ == other.indices_ &&
           vertices_.size() == other.vertices_.size() &&
           (vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                             vertices_.size() * sizeof(Vertex)) == 0);
}

std::optional<Rect> RenderQueue::ChangedArea(const RenderQueue& shown) const {
    if (items_.size() != shown.items_.size() || vertices_.size() != shown.vertices_.size() ||
        indices_.size() != shown.indices_.size()) {
        return std::nullopt;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](const std::vector<Vertex>& vertices, const Item& item) {
        for (uint32_t k = 0; k < item.vertexCount; ++k) {
            const Vec2 p = vertices[item.firstVertex + k].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    };
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        const Item& b = shown.items_[i];
        if (!(a == b)) return std::nullopt;
        const bool sameGeometry =
            std::memcmp(&vertices_[a.firstVertex], &shown.vertices_[b.firstVertex],
                        a.vertexCount * sizeof(Vertex)) == 0 &&
            std::equal(indices_.begin() + a.firstIndex,
                       indices_.begin() + a.firstIndex + a.indexCount,
                       shown.indices_.begin() + b.firstIndex);
        if (sameGeometry) continue;
        cover(vertices_, a);
        cover(shown.vertices_, b);
    }
    if (x0 > x1 || y0 > y1) return Rect{};
    // Non-finite geometry cannot bound a change.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return std::nullopt;
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void RenderQueue::Flush(RenderBackend& backend, bool sort) {
    if (sort) {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.key.sortingLayer != b.key.sortingLayer) {
                return a.key.sortingLayer < b.key.sortingLayer;
            }
            return a.key.sortingOrder < b.key.sortingOrder;
        });
    }
    std::optional<Rect> currentClip;
    size_t i = 0;
    while (i < items_.size()) {
        const Item& first = items_[i];
        if (first.clip != currentClip) {
            if (first.clip) {
                backend.SetClipRect(*first.clip);
            } else {
                backend.ClearClipRect();
            }
            currentClip = first.clip;
        }
        batchVertices_.clear();
        batchIndices_.clear();
        size_t j = i;
        // Neighbours with the same state become one call; the order stays that of the items.
        for (; j < items_.size(); ++j) {
            const Item& it = items_[j];
            if (it.texture != first.texture || it.blend != first.blend || it.clip != first.clip) {
                break;
            }
            int base = static_cast<int>(batchVertices_.size());
            batchVertices_.insert(batchVertices_.end(), vertices_.begin() + it.firstVertex,
                                  vertices_.begin() + it.firstVertex + it.vertexCount);
            for (uint32_t k = 0; k < it.indexCount; ++k) {
                batchIndices_.push_back(base + indices_[it.firstIndex + k]);
            }
        }
        backend.DrawGeometry(first.texture, batchVertices_, batchIndices_, first.blend);
        i = j;
    }
    if (currentClip) backend.ClearClipRect();
    Clear();
}

}  // namespace engine
