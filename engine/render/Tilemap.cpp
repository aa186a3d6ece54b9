/*
 * Stores a sparse grid of tile indices and turns it into textured quads in world space. Cell
 * coordinates times cellSize give local positions, and the object's transform carries those to the
 * world; WorldToCell runs the same path backwards. Draw walks the filled cells only, so its cost
 * follows their number and not the extent of the grid.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

void Tilemap::SetTile(TileCell cell, int tileIndex) {
    if (tileIndex < 0) {
        cells_.erase(cell);
    } else {
        cells_[cell] = tileIndex;
    }
}

int Tilemap::GetTile(TileCell cell) const {
    auto it = cells_.find(cell);
    return it != cells_.end() ? it->second : -1;
}

Vec2 Tilemap::CellCenterLocal(TileCell cell) const {
    return {(cell.x + 0.5f) * cellSize.x, (cell.y + 0.5f) * cellSize.y};
}

TileCell Tilemap::WorldToCell(Vec2 world) const {
    Vec2 local = transform().InverseTransformPoint(world);
    // Floor, because a plain cast rounds toward zero: with a cell width of 1, local x -0.3 must
    // land in column -1, not 0.
    return {static_cast<int>(std::floor(local.x / cellSize.x)),
            static_cast<int>(std::floor(local.y / cellSize.y))};
}

void Tilemap::Draw(RenderContext& ctx) {
    if (!tileSet_ || cells_.empty() || color.a <= 0.0f) return;
    const Transform& t = transform();
    const Vec2 scale = t.lossyScale();
    // The longer side of a scaled cell in output pixels; abs keeps it positive when a scale is
    // negative.
    const float pixels = std::max(std::abs(cellSize.x * scale.x), std::abs(cellSize.y * scale.y)) *
                         ctx.outputPixelsPerUnit();
    // Neighbouring tiles meet on shared corners, so the seams between them close exactly.
    for (const auto& [cell, index] : cells_) {
        Sprite sprite = tileSet_->Tile(index);
        if (!sprite) continue;
        TextureId texture = ctx.SpriteTexture(sprite, pixels);
        const float x0 = cell.x * cellSize.x, y0 = cell.y * cellSize.y;
        const float x1 = x0 + cellSize.x, y1 = y0 + cellSize.y;
        const Vec2 corners[4] = {t.TransformPoint({x0, y1}), t.TransformPoint({x1, y1}),
                                 t.TransformPoint({x1, y0}), t.TransformPoint({x0, y0})};
        ctx.SubmitWorldQuad(texture, corners, color);
    }
}

}  // namespace engine
