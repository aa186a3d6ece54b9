#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Image;

// Rasterised art kept on disk between launches, so that a later launch draws its first frame
// without parsing and rasterising SVG (or even loading the SVG libraries). A raster is found
// by the SVG's own bytes, the pixel size and the file format's version: changed art or another
// size simply finds nothing and is rasterised afresh.
//
// One file per raster in `folder`, written whole under a temporary name and then renamed, so
// a reader never sees half a file. A file that is damaged, truncated or stale (another format
// version, or made for other art) gives one logged error naming it, is removed and its art
// rasterised afresh; it is never drawn. The folder is kept under `maxBytes`: the files used
// longest ago go first.
//
// Writing waits until WritePending, so that a raster made for the first frame does not also
// pay for its file before that frame is on show.
class RasterCache {
public:
    // Bumped whenever the file layout or the pixels the rasteriser makes change.
    static constexpr uint32_t kFormatVersion = 1;
    static constexpr uint64_t kDefaultMaxBytes = 96ull << 20;
    // The largest raster edge a file may claim (the sprite library's own limit).
    static constexpr int kMaxEdge = 4096;

    explicit RasterCache(std::string folder, uint64_t maxBytes = kDefaultMaxBytes);
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // The raster of `svg` at width x height pixels kept by an earlier launch, or null.
    std::shared_ptr<Image> Find(std::string_view svg, int width, int height);
    // Keeps `image`, the raster of `svg`, for later launches (written by WritePending).
    void Store(std::string_view svg, std::shared_ptr<const Image> image);
    // Writes up to `maxFiles` waiting rasters, in the order they were stored; the number written.
    int WritePending(int maxFiles);
    size_t pendingWrites() const { return pending_.size(); }

    const std::string& folder() const { return folder_; }
    // The file that holds (or would hold) that raster.
    std::string FileFor(std::string_view svg, int width, int height) const;

    // A 64-bit digest of `size` bytes (art, pixels); not for secrets.
    static uint64_t Digest(const void* data, size_t size);

private:
    struct Pending {
        std::string file;
        uint64_t svgDigest = 0;
        uint64_t svgLength = 0;
        std::shared_ptr<const Image> image;
    };

    bool Write(const Pending& pending);
    void Reject(const std::string& file, const std::string& why);
    void KeepUnderLimit(const std::string& justWritten);

    std::string folder_;
    uint64_t maxBytes_;
    std::deque<Pending> pending_;
    // Files found bad this run: not read again, whatever happened when they were removed.
    std::set<std::string> rejected_;
    bool folderScanned_ = false;
    uint64_t folderBytes_ = 0;
    bool writeFailureLogged_ = false;
};

}  // namespace engine
