/*
 * Holds the pixel storage of an image and converts between its bytes and float colours. Both
 * constructors leave the buffer at exactly width x height x 4 bytes, which the pixel accessors
 * rely on after their bounds check.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

uint64_t NextImageId() {
    // Counting starts at 1, so 0 remains the id of a default-constructed image; the atomic keeps
    // ids distinct across threads.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

uint8_t ToByte(float v) {
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(NextImageId()) {}

Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::move(rgba)),
      id_(NextImageId()) {
    assert(pixels_.size() == static_cast<size_t>(width_) * height_ * 4 && "RGBA8 pixels");
    // Where asserts are compiled out, a buffer of the wrong length is cut or zero-filled to fit.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

Color Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Does not bump the version: call MarkChanged after a batch of edits.
void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace engine
