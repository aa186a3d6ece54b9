#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Vertex.h"

namespace engine {

// Where an item goes in the draw order: lower sortingLayer first, then lower sortingOrder,
// then submission order.
struct RenderKey {
    int sortingLayer = 0;
    int sortingOrder = 0;

    bool operator==(const RenderKey&) const = default;
};

// One frame's draw items, in canvas pixels. Items are kept in one vertex and one index buffer;
// Flush sorts them (stable) and draws them, merging neighbours that share texture, blend mode
// and clip into one DrawGeometry call.
class RenderQueue {
public:
    void Clear();

    // Indices are relative to `vertices`.
    void Submit(RenderKey key, TextureId texture, std::span<const Vertex> vertices,
                std::span<const int> indices, BlendMode blend = BlendMode::Alpha,
                std::optional<Rect> clip = std::nullopt);
    // A textured quad (corners top-left, top-right, bottom-right, bottom-left).
    void SubmitQuad(RenderKey key, TextureId texture, const Vec2 (&corners)[4], Color tint,
                    Rect uv = Rect::Unit(), BlendMode blend = BlendMode::Alpha,
                    std::optional<Rect> clip = std::nullopt);

    // Draws every item on the backend in order (sorted unless `sort` is false) and clears.
    void Flush(RenderBackend& backend, bool sort = true);
    // Puts the items in draw order.
    void Sort();
    // Draws the items in their present order and keeps them; with `area` (canvas pixels) only
    // those whose geometry comes near it, so that a frame redrawn in a few areas walks the
    // items once for each but draws each item only where it may show.
    void Draw(RenderBackend& backend, const Rect* area = nullptr);

    // The same items in the same order with the very same geometry: a frame drawn from either
    // looks the same.
    bool SameAs(const RenderQueue& other) const;
    // Where a frame drawn from this queue differs from one drawn from `shown`: for every item
    // whose geometry changed, one rectangle (canvas pixels) over its old and its new place, added
    // to `areas`. False when the two hold different items, which only a whole new frame shows
    // right.
    bool ChangedAreas(const RenderQueue& shown, std::vector<Rect>& areas) const;

    // The last item, in submission order, that hides the whole reference canvas: one opaque
    // quad over all of it (untextured or of a texture `backend` knows to be opaque), unclipped
    // and blended normally, so nothing submitted before it shows. Nothing when none does.
    std::optional<size_t> LastCover(const RenderBackend& backend) const;
    // Adds the items of `other` from its `first` on, in its submission order.
    void AppendFrom(const RenderQueue& other, size_t first = 0);

    size_t itemCount() const { return items_.size(); }
    size_t vertexCount() const { return vertices_.size(); }

private:
    struct Item {
        RenderKey key;
        uint32_t sequence;
        TextureId texture;
        BlendMode blend;
        std::optional<Rect> clip;
        uint32_t firstVertex, vertexCount;
        uint32_t firstIndex, indexCount;

        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items_;
    // The bounds of each item's geometry, by submission sequence.
    std::vector<Rect> bounds_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vertex> batchVertices_;
    std::vector<int> batchIndices_;
};

}  // namespace engine
