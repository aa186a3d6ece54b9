#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// A named list of tile sprites: a tile map stores indices into it, so swapping the set
// re-skins the map (a ground of "top", "fill", "left", "right" pieces in another theme).
class TileSet {
public:
    TileSet() = default;
    // Sprites by manifest name, resolved through the shared SpriteLibrary; unknown names leave
    // an empty tile (logged once by the library).
    TileSet(std::string name, const std::vector<std::string>& spriteNames);
    TileSet(std::string name, std::vector<Sprite> tiles, std::vector<std::string> tileNames);

    const std::string& name() const { return name_; }
    int count() const { return static_cast<int>(tiles_.size()); }
    // The sprite of a tile index (an empty handle when out of range).
    Sprite Tile(int index) const;
    // The index of the tile called `tileName` (its short name, or its sprite's manifest name),
    // -1 when none.
    int IndexOf(const std::string& tileName) const;
    const std::vector<std::string>& tileNames() const { return names_; }

    // The ground pieces every ground set has, in index order, so maps keep their meaning when
    // the set is swapped.
    static const std::vector<std::string>& GroundTileNames();
    // The ground set `set` ("grass", "desert", "snow"): sprites "tile_<set>_<piece>".
    static std::shared_ptr<const TileSet> Ground(const std::string& set);

private:
    std::string name_;
    std::vector<Sprite> tiles_;
    std::vector<std::string> names_;
};

}  // namespace engine
