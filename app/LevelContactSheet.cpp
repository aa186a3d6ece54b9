/*
 * Loads the shipped levels one after another in the running game, saves a screenshot of each and
 * then draws reduced copies of them all into one index image. RunLevelContactSheet drives the
 * loop: LevelPlayer brings a level up, a software backend draws it, Shrink reduces the pixels and
 * SaveIndex lays out the results at the end. A level that fails is left out and counted, and the
 * rest go on. `out` receives only the paths of pictures that were written.
 */
#include "app/LevelContactSheet.h"
#include "engine/app/AssetDirectory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <iostream>
#include "app/GameApp.h"
#include "app/LevelPlayer.h"
#include "app/ShippedLevels.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareRenderBackend.h"

namespace {

// Writes to stderr directly, so messages still show after the log's echo is turned off and do not
// mix with the paths in `out`.
void Complain(const std::string& text) {
    std::cerr << "plumora: " << text << "\n";
}

// The index keeps each level at a quarter of the canvas's size, drawn into a grid on a canvas
// of its own.
constexpr int kShrink = 4;
constexpr float kGap = 6.0f;
constexpr engine::Color kIndexBackground{0.16f, 0.17f, 0.2f, 1.0f};

// Pixels are stored row by row without padding, 4 bytes each, so `rgba` holds width * height * 4
// bytes.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Each output pixel is the mean of a kShrink x kShrink block.
Thumbnail Shrink(const std::vector<uint8_t>& rgba, int width, int height) {
    Thumbnail t;
    // Whole blocks only: 1080 x 1920 gives 270 x 480, and up to 3 leftover columns or rows at the
    // edges are dropped, so the loops below never read past the source.
    t.width = width / kShrink;
    t.height = height / kShrink;
    t.rgba.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                // At most 16 * 255 = 4080, far within an int; the division below rounds down.
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy) {
                    for (int dx = 0; dx < kShrink; ++dx) {
                        size_t at =
                            (static_cast<size_t>(y * kShrink + dy) * width + (x * kShrink + dx)) *
                                4 +
                            c;
                        sum += rgba[at];
                    }
                }
                t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / (kShrink * kShrink));
            }
        }
    }
    return t;
}

bool SaveIndex(const std::vector<Thumbnail>& thumbs, const std::string& path) {
    engine::SoftwareRenderBackend index;
    if (!index.ok()) return false;
    const float canvasW = 1080.0f, canvasH = 1920.0f, aspect = canvasH / canvasW;
    // The fewest columns whose grid of 9:16 cells fits the canvas's height.
    int columns = 1;
    // Cells keep the canvas's shape, so the grid fits once there are no more rows than columns.
    // For 10 pictures, 3 columns need 4 rows and are too few; 4 columns need 3 rows and fit, with
    // cells of 270 x 480. No pictures at all stop at one column, so the division below is still
    // valid.
    while (true) {
        int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
        float cellW = canvasW / columns;
        if (rows * cellW * aspect <= canvasH) break;
        ++columns;
    }
    const float cellW = canvasW / columns, cellH = cellW * aspect;
    index.BeginFrame(kIndexBackground);
    std::vector<engine::TextureId> textures;
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const Thumbnail& t = thumbs[i];
        engine::TextureId texture = index.CreateTexture(t.width, t.height, t.rgba.data());
        textures.push_back(texture);
        // Fills row by row: with 4 columns, picture 5 goes to column 1 of row 1. Half the gap is
        // left on each side of a cell, which makes a full gap between neighbours.
        float x = (i % columns) * cellW, y = (i / columns) * cellH;
        index.DrawQuad(texture, {x + kGap / 2, y + kGap / 2, cellW - kGap, cellH - kGap});
    }
    index.EndFrame();
    bool saved = index.SavePng(path);
    for (engine::TextureId texture : textures)
        index.DestroyTexture(texture);
    return saved;
}

}  // namespace

int RunLevelContactSheet(GameApp& app, const std::string& dir, std::ostream& out) {
    std::string error;
    std::error_code made;
    // This overload reports through `made` instead of throwing; a directory that already exists is
    // not an error.
    std::filesystem::create_directories(dir, made);
    if (made) {
        Complain("contact sheet: cannot make " + dir + ": " + made.message());
        return 1;
    }
    std::vector<ShippedLevel> levels = ReadShippedLevels(engine::AssetDirectory(), error);
    // The game's own log would bury the table.
    engine::Log::SetEchoToStderr(false);
    LevelPlayer player(app);
    // Start is not called when there are no levels, so `error` then still holds what the reading
    // left in it.
    if (levels.empty() || !player.Start(error)) {
        Complain("contact sheet: " + error);
        return 1;
    }
    std::vector<Thumbnail> thumbs;
    int failures = 0;
    for (const ShippedLevel& level : levels) {
        if (!player.Load(level, error)) {
            Complain("contact sheet: " + error);
            ++failures;
            continue;
        }
        // Let the title and the level's own animations settle as a player would see them.
        player.driver().Frames(30);
        engine::SoftwareRenderBackend shot;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        const std::string path = dir + "/" + level.key + ".png";
        // A backend that cannot be set up ends the whole run, unlike a level that fails, which is
        // counted and skipped.
        if (!shot.ok()) return 1;
        app.renderer().DrawFrame(shot);
        // If the pixels cannot be read back, the PNG may already be on disk, but its path is not
        // printed and the index goes without it.
        if (!shot.SavePng(path) || !shot.ReadPixels(rgba, w, h)) {
            ++failures;
            continue;
        }
        thumbs.push_back(Shrink(rgba, w, h));
        out << path << "\n";
    }
    const std::string index = dir + "/index.png";
    if (!SaveIndex(thumbs, index)) return 1;
    out << index << "\n";
    // One failed level is enough for exit code 1, even though the index was written.
    return failures ? 1 : 0;
}
