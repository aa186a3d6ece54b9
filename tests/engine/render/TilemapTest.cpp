/*
 * Checks a tilemap's cell bookkeeping, its drawing through `Renderer2D`, and the ground tile sets.
 * A cell holds an index into a tile set, with -1 for an empty cell, and the set supplies the
 * picture when a frame is drawn. That is why swapping the set changes the look without touching
 * the cells, and why sets meant to be swapped must list their pieces in the same order.
 */
#include "engine/render/Tilemap.h"

#include <gtest/gtest.h>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using render_test::Near;

class TilemapTest : public render_test::RenderFixture {
protected:
    // Builds a two-tile set in which index 0 is `top` and index 1 is `fill`. The set's name goes
    // into the sprite names, so `grass_top` and `snow_top` stay apart in the one library.
    std::shared_ptr<const TileSet> Set(const std::string& name, const std::string& top,
                                       const std::string& fill) {
        std::vector<Sprite> tiles = {
            sprites_->AddSvg(render_test::Info(name + "_top", {1, 1}), render_test::SolidSvg(top)),
            sprites_->AddSvg(render_test::Info(name + "_fill", {1, 1}),
                             render_test::SolidSvg(fill))};
        // The names pair with the tiles by position, so both lists must keep the same order.
        return std::make_shared<TileSet>(name, tiles, std::vector<std::string>{"top", "fill"});
    }
};

TEST_F(TilemapTest, CellsHoldTileIndicesAndMapToWorldSquares) {
    auto* map = GameObject::Create("ground")->AddComponent<Tilemap>();
    map->transform().SetPosition({-2.0f, 1.0f});
    map->SetTile({0, 0}, 1);
    map->SetTile({3, -2}, 0);
    EXPECT_EQ(map->GetTile({0, 0}), 1);
    EXPECT_EQ(map->GetTile({3, -2}), 0);
    EXPECT_EQ(map->GetTile({1, 0}), -1);
    // Setting -1 empties the cell, which leaves one of the two tiles in the count.
    map->SetTile({0, 0}, -1);
    EXPECT_FALSE(map->HasTile({0, 0}));
    EXPECT_EQ(map->tileCount(), 1);
    // The centre is the cell plus one half in the map's own space; the map's position is not
    // added.
    EXPECT_EQ(map->CellCenterLocal({3, -2}), Vec2(3.5f, -1.5f));
    // Subtracting the position (-2, 1) gives (3.5, -1.5), which rounds down to (3, -2).
    EXPECT_EQ(map->WorldToCell({1.5f, -0.5f}), (TileCell{3, -2}));
    // The local point is (-0.01, -0.01). It must round down to -1; rounding towards zero would put
    // it in cell (0, 0).
    EXPECT_EQ(map->WorldToCell({-2.01f, 0.99f}), (TileCell{-1, -1}));
}

TEST_F(TilemapTest, SwappingTheTileSetReskinsEveryCell) {
    NullRenderBackend none;
    SoftwareRenderBackend shot;
    Renderer2D renderer(none, *sprites_);
    auto* map = GameObject::Create("ground")->AddComponent<Tilemap>();
    map->SetTileSet(Set("grass", "#00ff00", "#804000"));
    // Six columns cover x -3 to 3, with the top tile in row 0 (y 0 to 1) and the fill tile in row
    // -1 below it.
    for (int x = -3; x < 3; ++x) {
        map->SetTile({x, 0}, 0);
        map->SetTile({x, -1}, 1);
    }
    auto pixel = [&](Vec2 world) {
        Vec2 p = camera_->WorldToScreen(world);
        return shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    renderer.DrawFrame(shot);
    EXPECT_TRUE(Near(pixel({-2.5f, 0.5f}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(pixel({1.5f, -0.5f}), Color::Hex(0x804000)));
    // No seams where cells meet.
    for (int x = 240; x < 840; ++x) {
        // Stops at the first bad column, so a broken row does not report up to 600 failures.
        ASSERT_TRUE(Near(shot.PixelAt(x, 950), Color::Hex(0x00ff00))) << x;
    }
    EXPECT_TRUE(Near(pixel({3.5f, 0.5f}), camera_->backgroundColor));

    // No cell is set again: the indices stay, and the next frame takes its pictures from the new
    // set.
    map->SetTileSet(Set("snow", "#ffffff", "#0000ff"));
    renderer.DrawFrame(shot);
    EXPECT_TRUE(Near(pixel({-2.5f, 0.5f}), Color::Hex(0xffffff)));
    EXPECT_TRUE(Near(pixel({1.5f, -0.5f}), Color::Hex(0x0000ff)));
}

TEST_F(TilemapTest, GroundSetsNameTheSamePiecesInTheSameOrder) {
    SpriteLibrary::SetShared(nullptr);  // the shipped art
    for (const char* set : {"grass", "desert", "snow"}) {
        auto tiles = TileSet::Ground(set);
        // Must hold before the loop, which uses the same index for the tiles and the names.
        ASSERT_EQ(tiles->count(), static_cast<int>(TileSet::GroundTileNames().size()));
        for (int i = 0; i < tiles->count(); ++i) {
            EXPECT_TRUE(tiles->Tile(i)) << set << " " << TileSet::GroundTileNames()[i];
        }
        EXPECT_EQ(tiles->IndexOf("fill_left"), 4);
        // A piece is found by its bare name or by its full one, such as `tile_grass_top`.
        EXPECT_EQ(tiles->IndexOf(std::string("tile_") + set + "_top"), 0);
    }
    EXPECT_EQ(TileSet::Ground("grass")->IndexOf("roof"), -1);
    EXPECT_EQ(render_test::ErrorsContaining(""), 0);
}

}  // namespace
}  // namespace engine
