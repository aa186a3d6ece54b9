#include "engine/render/RenderQueue.h"

#include <algorithm>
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
