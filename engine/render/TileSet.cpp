/*
 * Holds tile sprites and their short names in parallel lists, so one index addresses both. Ground
 * builds a themed set in the fixed order of GroundTileNames, which gives a piece the same index in
 * every theme.
 */
#include "engine/render/TileSet.h"

#include "engine/render/SpriteLibrary.h"

namespace engine {

TileSet::TileSet(std::string name, const std::vector<std::string>& spriteNames)
    : name_(std::move(name)), names_(spriteNames) {
    for (const std::string& sprite : spriteNames)
        tiles_.push_back(SpriteLibrary::Shared().Find(sprite));
}

TileSet::TileSet(std::string name, std::vector<Sprite> tiles, std::vector<std::string> tileNames)
    : name_(std::move(name)), tiles_(std::move(tiles)), names_(std::move(tileNames)) {
    // Pads with empty names or drops extras, since IndexOf reads names_ up to the tile count.
    names_.resize(tiles_.size());
}

Sprite TileSet::Tile(int index) const {
    return index >= 0 && index < count() ? tiles_[index] : Sprite{};
}

// Short names are searched through the whole set first, so they win over manifest names; among
// duplicates the lowest index wins.
int TileSet::IndexOf(const std::string& tileName) const {
    for (int i = 0; i < count(); ++i) {
        if (names_[i] == tileName) return i;
    }
    for (int i = 0; i < count(); ++i) {
        if (tiles_[i] && tiles_[i].name() == tileName) return i;
    }
    return -1;
}

const std::vector<std::string>& TileSet::GroundTileNames() {
    static const std::vector<std::string> names = {"top",   "fill",      "left",
                                                   "right", "fill_left", "fill_right"};
    return names;
}

std::shared_ptr<const TileSet> TileSet::Ground(const std::string& set) {
    std::vector<Sprite> sprites;
    for (const std::string& piece : GroundTileNames()) {
        // "snow" and "top" give "tile_snow_top". An unknown name still takes its slot, so later
        // indices do not shift.
        sprites.push_back(SpriteLibrary::Shared().Find("tile_" + set + "_" + piece));
    }
    return std::make_shared<TileSet>(set, std::move(sprites), GroundTileNames());
}

}  // namespace engine
