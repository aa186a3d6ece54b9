/*
 * Holds the part of a backend that needs no knowledge of the graphics API: quads become indexed
 * triangles for DrawGeometry, a finished frame becomes a PNG file, and in-memory images become
 * textures cached by image id. The cache and the frame count work together: TextureFor stamps an
 * entry with the current count, and CountFrame advances the count and sweeps out stale entries. A
 * subclass must therefore call CountFrame as it starts frames, or nothing ages. The textures
 * themselves are made, updated and destroyed through the subclass's virtual methods.
 */
#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Frames an image texture may go unasked before it is dropped.
constexpr int64_t kImageTextureIdleFrames = 300;

}  // namespace

// One entry per image id. The width and height are those the texture was created with, because
// UpdateTexture can replace pixels but not change the size.
struct RenderBackend::ImageCache {
    struct Entry {
        TextureId texture = kNoTexture;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Entry> entries;
};

// Defined here rather than in the header because the unique_ptr needs ImageCache to be a complete
// type.
RenderBackend::RenderBackend() : images_(std::make_unique<ImageCache>()) {}

// Subclasses destroy their textures with their renderer; the cache holds only ids.
RenderBackend::~RenderBackend() = default;

void RenderBackend::DrawQuad(TextureId texture, Rect r, Color tint, Rect uv, BlendMode blend) {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    DrawQuad(texture, corners, tint, uv, blend);
}

void RenderBackend::DrawQuad(TextureId texture, const Vec2 (&corners)[4], Color tint, Rect uv,
                             BlendMode blend) {
    const Vertex v[4] = {{corners[0], tint, {uv.x, uv.y}},
                         {corners[1], tint, {uv.right(), uv.y}},
                         {corners[2], tint, {uv.right(), uv.bottom()}},
                         {corners[3], tint, {uv.x, uv.bottom()}}};
    // Both triangles share the diagonal from top left (0) to bottom right (2).
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, kIndices, blend);
}

bool RenderBackend::SavePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        Log::Error("Screenshot " + path + ": this renderer keeps no pixels to save");
        return false;
    }
    static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)pngReady;
    // The surface borrows the memory of `rgba` without copying it, so the vector has to outlive
    // the surface. The pitch of w * 4 relies on rows without padding.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::Error("Screenshot " + path + ": cannot write the file: " + IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

TextureId RenderBackend::TextureFor(const Image& image) {
    if (image.empty()) return kNoTexture;
    // An id not seen before gets an empty entry here, which falls through to CreateTexture below.
    auto& entry = images_->entries[image.id()];
    entry.lastUsed = frameCount_;
    if (entry.texture != kNoTexture && entry.version == image.version()) return entry.texture;
    // An image of unchanged size keeps its texture id. If the update fails, the texture is
    // replaced like one of the wrong size.
    if (entry.texture != kNoTexture && entry.width == image.width() &&
        entry.height == image.height() && UpdateTexture(entry.texture, image.pixels())) {
        entry.version = image.version();
        return entry.texture;
    }
    if (entry.texture != kNoTexture) DestroyTexture(entry.texture);
    // When creation fails the entry holds kNoTexture, so the next request tries again.
    entry.texture = CreateTexture(image.width(), image.height(), image.pixels());
    entry.version = image.version();
    entry.width = image.width();
    entry.height = image.height();
    return entry.texture;
}

void RenderBackend::ForgetImage(uint64_t imageId) {
    auto it = images_->entries.find(imageId);
    if (it == images_->entries.end()) return;
    if (it->second.texture != kNoTexture) DestroyTexture(it->second.texture);
    images_->entries.erase(it);
}

size_t RenderBackend::cachedImageTextures() const {
    return images_->entries.size();
}

void RenderBackend::CountFrame() {
    ++frameCount_;
    // Sweeping every 60 frames means a texture goes 301 to 360 frames after its last use: one last
    // used at frame 60 has age 300 at frame 360 and stays, then goes at frame 420.
    if (frameCount_ % 60 != 0) return;
    for (auto it = images_->entries.begin(); it != images_->entries.end();) {
        if (frameCount_ - it->second.lastUsed > kImageTextureIdleFrames) {
            if (it->second.texture != kNoTexture) DestroyTexture(it->second.texture);
            it = images_->entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
