#pragma once

#include <map>
#include <memory>
#include <utility>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/TileSet.h"

namespace engine {

// A cell of a tile map: column x to the right, row y up.
struct TileCell {
    int x = 0;
    int y = 0;
    constexpr auto operator<=>(const TileCell&) const = default;
};

// A grid of tiles in the object's local space: cell (x, y) covers [x, x+1) x [y, y+1) times
// `cellSize`; each cell holds an index into the current TileSet, drawn as that tile's sprite
// stretched over the cell.
class Tilemap : public Renderer {
public:
    // World units per cell.
    Vec2 cellSize{1.0f, 1.0f};
    Color color = Color::White();

    void SetTileSet(std::shared_ptr<const TileSet> tileSet) { tileSet_ = std::move(tileSet); }
    const TileSet* tileSet() const { return tileSet_.get(); }

    // A negative index clears the cell.
    void SetTile(TileCell cell, int tileIndex);
    // The index at a cell, -1 when empty.
    int GetTile(TileCell cell) const;
    bool HasTile(TileCell cell) const { return GetTile(cell) >= 0; }
    void ClearAllTiles() { cells_.clear(); }
    int tileCount() const { return static_cast<int>(cells_.size()); }
    const std::map<TileCell, int>& cells() const { return cells_; }

    // Local centre of a cell, and the cell under a world point.
    Vec2 CellCenterLocal(TileCell cell) const;
    TileCell WorldToCell(Vec2 world) const;

    void Draw(RenderContext& ctx) override;
    const char* typeName() const override { return "Tilemap"; }

private:
    std::shared_ptr<const TileSet> tileSet_;
    std::map<TileCell, int> cells_;
};

}  // namespace engine
