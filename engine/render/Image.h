#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Pixels kept in memory: RGBA8, straight alpha, rows top to bottom, tightly packed.
// A backend uploads an image on first use (RenderBackend::TextureFor) and again whenever
// its version changes, so one image can be drawn on several backends (the window and an
// offscreen screenshot) without its owner knowing about either.
class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent black
    Image(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const uint8_t* pixels() const { return pixels_.data(); }
    uint8_t* pixels() { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    // Never reused within a run; identifies the image in texture caches.
    uint64_t id() const { return id_; }
    // Bumped by MarkChanged after the pixels were edited.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    Color PixelAt(int x, int y) const;
    void SetPixel(int x, int y, Color c);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

}  // namespace engine
