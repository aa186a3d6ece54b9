#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image;
class RasterCache;

// The art: reads the sprite manifest (assets/art/sprites.json) and rasterises each SVG, with
// librsvg, at the pixel size it is drawn at, rounded up to a size bucket (steps of 1.25) so it
// stays sharp in every window while a resize does not re-rasterise each frame. Rasters are
// cached (a cache hit costs a map look-up); backends cache the textures (TextureFor).
// A missing or broken SVG logs one error naming the file and draws as a magenta placeholder.
class SpriteLibrary {
public:
    // The growth factor between neighbouring raster sizes.
    static constexpr float kBucketStep = 1.25f;
    // The smallest and largest raster edge in pixels.
    static constexpr int kMinRasterPixels = 4;
    static constexpr int kMaxRasterPixels = 4096;

    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The library of the running program: created on first use from the shipped art folder,
    // replaced by SetShared (tests, tools), destroyed at exit.
    static SpriteLibrary& Shared();
    static void SetShared(std::unique_ptr<SpriteLibrary> library);

    // Reads a manifest; SVG paths in it are relative to its folder. Entries add to (and
    // replace) those already known. Returns false, with one logged error naming the file and
    // field, for an unreadable manifest; bad entries are skipped with an error each.
    bool LoadManifest(const std::string& manifestPath);
    // Art given as SVG text (generated shapes, tests).
    Sprite AddSvg(const SpriteInfo& info, std::string svgText);

    // The sprite of that name, or an empty handle (with one logged error per unknown name).
    Sprite Find(const std::string& name);
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;

    // The sprite rasterised so that its longer edge has at least `pixels` pixels (rounded up
    // to a bucket), or, when `exact`, `pixels` rounded. Never null: a sprite that cannot be
    // drawn gives the placeholder.
    std::shared_ptr<const Image> Raster(const Sprite& sprite, float pixels, bool exact = false);
    // The bucket `pixels` falls in, as a raster edge length.
    static int BucketPixels(float pixels);

    // Keeps rasters on disk between launches (null: only in memory, as tests and tools have it):
    // those still drawn kDiskCacheStableFrames frames after they were made, written one a frame.
    void UseRasterCache(std::unique_ptr<RasterCache> cache);
    static constexpr int64_t kDiskCacheStableFrames = 30;
    RasterCache* rasterCache() const;

    // Lets rasters that were not asked for during `frames` Raster calls' frames go, and writes
    // at most one raster to the disk cache.
    void BeginFrame();
    // Counters for tests and the frame statistics.
    int64_t rasterisations() const { return rasterisations_; }
    int64_t cacheHits() const { return cacheHits_; }
    // Rasters read from the disk cache instead of being rasterised.
    int64_t diskCacheHits() const { return diskCacheHits_; }
    size_t cachedRasters() const;

    // The magenta placeholder image (also drawn for an empty sprite handle asked to draw).
    static std::shared_ptr<const Image> Placeholder();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int64_t rasterisations_ = 0;
    int64_t cacheHits_ = 0;
    int64_t diskCacheHits_ = 0;
};

}  // namespace engine
