/*
 * Keeps the game's SVG art by name and turns it into pixel images at the sizes asked for.
 * LoadManifest and AddSvg fill the records, Find hands out handles to them, and Raster looks for
 * an image in memory, then on disk, and only then parses and draws the SVG. BeginFrame advances
 * the frame counter that all ageing rests on: it decides which new images are worth writing to
 * disk and which idle ones leave memory. Art that cannot be read or drawn is marked broken and
 * shown as a placeholder.
 */
#include "engine/render/SpriteLibrary.h"
#include "engine/app/AssetDirectory.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RasterCache.h"

namespace engine {
namespace {

// Rasters not asked for during this many frames are let go.
constexpr int64_t kRasterIdleFrames = 600;
// Frames a raster is drawn before it is kept on disk (half a second at 60 frames a second).
constexpr int64_t kStableFrames = SpriteLibrary::kDiskCacheStableFrames;

// A static inside the function is created on first use, so the slot is ready even when other
// static objects ask for it at start-up.
std::unique_ptr<SpriteLibrary>& SharedSlot() {
    static std::unique_ptr<SpriteLibrary> slot;
    return slot;
}

// Straight colour channels of premultiplied ones: kUnpremultiply[a][c] for alpha a above 0.
struct UnpremultiplyTable {
    // All 65536 answers are worked out once, which saves three divisions per partly clear pixel.
    // Half of `a` is added to round to nearest: alpha 128 with stored red 64 gives (16320 + 64) /
    // 128 = 128. The cap at 255 covers channels larger than their alpha.
    uint8_t value[256][256];
    UnpremultiplyTable() {
        for (uint32_t a = 0; a < 256; ++a) {
            for (uint32_t c = 0; c < 256; ++c) {
                value[a][c] =
                    a == 0 ? 0
                           : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            }
        }
    }
};

// cairo's premultiplied native-endian ARGB to straight RGBA. Fully transparent pixels take the
// colour of their visible neighbours, so that filtering at the art's edges does not pull in
// black.
void ToStraightRgba(const unsigned char* data, int stride, Image& out) {
    static const UnpremultiplyTable table;
    const int w = out.width(), h = out.height();
    uint8_t* dst = out.pixels();
    for (int y = 0; y < h; ++y) {
        // cairo may pad its rows, so the source advances by `stride` while the output is packed at
        // w * 4 bytes.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* d = dst + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, d += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255) {
                d[0] = static_cast<uint8_t>(p >> 16);
                d[1] = static_cast<uint8_t>(p >> 8);
                d[2] = static_cast<uint8_t>(p);
                d[3] = 255;
            } else if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
            } else {
                const uint8_t* un = table.value[a];
                d[0] = un[(p >> 16) & 0xFF];
                d[1] = un[(p >> 8) & 0xFF];
                d[2] = un[p & 0xFF];
                d[3] = static_cast<uint8_t>(a);
            }
        }
    }
    // In place: a transparent pixel stays transparent when given a colour, and only visible
    // pixels lend theirs, so no pixel sees a colour given in this pass.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* d = dst + (static_cast<size_t>(y) * w + x) * 4;
            if (d[3] != 0) continue;
            // Averages the visible pixels among the eight neighbours: reds of 200 and 100 give
            // 150. Only pixels directly beside the art are coloured, which is as far as linear
            // filtering between adjacent pixels reaches.
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint8_t* s = dst + (static_cast<size_t>(ny) * w + nx) * 4;
                    if (s[3] == 0) continue;
                    r += s[0];
                    g += s[1];
                    b += s[2];
                    ++n;
                }
            }
            // With no visible neighbour the pixel stays black and clear, and the division by zero
            // is avoided.
            if (n == 0) continue;
            d[0] = static_cast<uint8_t>(r / n);
            d[1] = static_cast<uint8_t>(g / n);
            d[2] = static_cast<uint8_t>(b / n);
        }
    }
}

// Leaves `out` untouched on failure, so a default already in it survives.
bool ReadNumberPair(const nlohmann::json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

}  // namespace

struct SpriteLibrary::Impl {
    struct CachedRaster {
        std::shared_ptr<const Image> image;
        int64_t lastUsed = 0;
    };
    // One piece of art with its lazily gained state: the bytes, the parsed SVG and the rasters
    // appear only when first needed. An empty `path` means the art comes from `svgText`.
    struct Record {
        std::shared_ptr<SpriteInfo> info;
        std::string path;      // the SVG file, or empty
        std::string svgText;   // art given as text
        std::string fileText;  // the SVG file's bytes, once the disk cache needed them
        bool fileRead = false;
        // Owned by hand: assigning a new Record over this one does not release it, so the handle
        // must be unreferenced first.
        RsvgHandle* handle = nullptr;
        // Together with `broken` this makes loading a single attempt; a failure is logged once and
        // then remembered.
        bool loadTried = false;
        bool broken = false;
        double docWidth = 0.0, docHeight = 0.0;
        // Keyed by the length in pixels of the image's longer side.
        std::map<int, CachedRaster> rasters;
    };

    ~Impl() {
        for (auto& [name, r] : records) {
            if (r.handle) g_object_unref(r.handle);
        }
    }

    bool Load(Record& r);
    // The SVG's bytes (what the disk cache knows the art by); empty when unreadable.
    const std::string& SvgBytes(Record& r);
    // Needs a successful Load first, as it uses the handle and divides by the document's size.
    std::shared_ptr<const Image> Rasterise(Record& r, int width, int height);

    std::map<std::string, Record> records;
    // Names already reported as missing, so that a lookup made every frame logs only once.
    std::set<std::string> unknownLogged;
    int64_t frame = 0;
    std::unique_ptr<RasterCache> diskCache;
    // Rasters made this run that go to the disk cache once they have been drawn for a while.
    struct DiskCandidate {
        // Stays valid while other sprites are added, because a std::map does not move its elements
        // and records are replaced in place.
        Record* record;
        int edge;
        std::shared_ptr<const Image> image;
        int64_t made;
    };
    std::vector<DiskCandidate> diskCandidates;
    void ChooseForDisk();
};

void SpriteLibrary::Impl::ChooseForDisk() {
    // A raster still drawn kStableFrames after it was made is art that stays on screen (a
    // background, a button) and is worth its file. One that was not drawn in the last frame
    // was a size passed through (a panel growing, a coin popping): files of those would only
    // crowd the folder, so it is forgotten.
    std::erase_if(diskCandidates, [&](const DiskCandidate& c) {
        // Comparing the image as well as the size catches a record that was replaced, or a raster
        // dropped and made again, since this candidate was noted. BeginFrame has already raised
        // `frame`, so `frame - 1` is the frame just finished.
        auto it = c.record->rasters.find(c.edge);
        if (it == c.record->rasters.end() || it->second.image != c.image ||
            it->second.lastUsed < frame - 1) {
            return true;
        }
        // Still in use but too young: it stays on the list and is looked at again next frame.
        if (frame - c.made < kStableFrames) return false;
        const std::string& bytes = SvgBytes(*c.record);
        if (!bytes.empty()) diskCache->Store(bytes, c.image);
        return true;
    });
}

const std::string& SpriteLibrary::Impl::SvgBytes(Record& r) {
    if (r.path.empty()) return r.svgText;
    if (!r.fileRead) {
        // Set before the file is opened, so an unreadable file is tried once and then counts as
        // empty.
        r.fileRead = true;
        std::ifstream in(r.path, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            r.fileText = std::move(text).str();
        }
    }
    return r.fileText;
}

// Parses the SVG on first call and repeats the same answer afterwards. On success the record has a
// handle and a document size above 0.
bool SpriteLibrary::Impl::Load(Record& r) {
    if (r.loadTried) return !r.broken;
    r.loadTried = true;
    GError* error = nullptr;
    const std::string source =
        r.path.empty() ? "the SVG text of sprite '" + r.info->name + "'" : r.path;
    if (r.path.empty()) {
        r.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(r.svgText.data()),
                                             r.svgText.size(), &error);
    } else {
        r.handle = rsvg_handle_new_from_file(r.path.c_str(), &error);
    }
    if (!r.handle) {
        Log::Error("Art " + source + ": cannot read the SVG of sprite '" + r.info->name +
                   "': " + (error ? error->message : "unknown error") + "; drawing a placeholder");
        if (error) g_error_free(error);
        r.broken = true;
        return false;
    }
    gdouble w = 0, h = 0;
    // Falls back to the viewBox when the document gives no usable width and height: a viewBox of
    // 200 by 100 makes the document 200 x 100.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(r.handle, &w, &h) || w <= 0 || h <= 0) {
        gboolean hasW, hasH, hasBox;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(r.handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (hasBox && box.width > 0 && box.height > 0) {
            w = box.width;
            h = box.height;
        }
    }
    if (w <= 0 || h <= 0) {
        Log::Error("Art " + source + ": the SVG of sprite '" + r.info->name +
                   "' has no size (width/height or viewBox); drawing a placeholder");
        g_object_unref(r.handle);
        // Cleared after the release, or the destructor would release it a second time.
        r.handle = nullptr;
        r.broken = true;
        return false;
    }
    r.docWidth = w;
    r.docHeight = h;
    return true;
}

std::shared_ptr<const Image> SpriteLibrary::Impl::Rasterise(Record& r, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The picture fills the sprite's box exactly, whatever the document's own proportions.
    cairo_scale(cr, width / r.docWidth, height / r.docHeight);
    // Given in document units, because the scale above already maps them to pixels: a 200 x 100
    // document drawn at 512 x 256 is scaled by 2.56 both ways.
    RsvgRectangle viewport{0.0, 0.0, r.docWidth, r.docHeight};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(r.handle, cr, &viewport, &error);
    cairo_destroy(cr);
    // cairo must finish any pending drawing before its pixel memory is read directly.
    cairo_surface_flush(surface);
    if (!ok) {
        Log::Error("Art " + (r.path.empty() ? r.info->name : r.path) +
                   ": the SVG cannot be drawn: " + (error ? error->message : "unknown error") +
                   "; drawing a placeholder");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        // Applies to the sprite as a whole: Raster checks this before its cache, so every size
        // shows the placeholder from now on.
        r.broken = true;
        return nullptr;
    }
    auto image = std::make_shared<Image>(width, height);
    ToStraightRgba(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                   *image);
    // The pixel data belongs to the surface, so it can go only after the conversion.
    cairo_surface_destroy(surface);
    return image;
}

SpriteLibrary::SpriteLibrary() : impl_(std::make_unique<Impl>()) {}

SpriteLibrary::~SpriteLibrary() = default;

// Creates the library on first use from the default manifest. If that cannot be loaded, the
// library still exists, just without its sprites.
SpriteLibrary& SpriteLibrary::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        slot = std::make_unique<SpriteLibrary>();
        slot->LoadManifest(AssetDirectory() + "/art/sprites.json");
    }
    return *slot;
}

// Destroys the previous library, so references from Shared() must not be kept across this call.
// Passing null makes the next Shared() load the default manifest again.
void SpriteLibrary::SetShared(std::unique_ptr<SpriteLibrary> library) {
    SharedSlot() = std::move(library);
}

// Checks each entry on its own: a bad one is logged and skipped while the rest still load. False
// means the file as a whole was unusable; skipped entries do not change a true result.
bool SpriteLibrary::LoadManifest(const std::string& manifestPath) {
    std::ifstream in(manifestPath);
    if (!in) {
        Log::Error("Art manifest " + manifestPath + ": cannot be read");
        return false;
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Art manifest " + manifestPath + ": not a JSON object of sprites");
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();
    for (auto& [name, entry] : doc.items()) {
        const std::string where = "Art manifest " + manifestPath + ": sprite '" + name + "'";
        if (!entry.is_object()) {
            Log::Error(where + " is not an object; skipped");
            continue;
        }
        auto info = std::make_shared<SpriteInfo>();
        info->name = name;
        if (!entry.contains("file") || !entry["file"].is_string()) {
            Log::Error(where + ": field \"file\" is missing or not text; skipped");
            continue;
        }
        info->file = entry["file"].get<std::string>();
        // A missing size becomes a null value here and fails the same test as a malformed one.
        if (!ReadNumberPair(entry.value("size", nlohmann::json()), info->size) ||
            info->size.x <= 0 || info->size.y <= 0) {
            Log::Error(where + ": field \"size\" must be [width, height] above 0; skipped");
            continue;
        }
        if (entry.contains("pivot") && !ReadNumberPair(entry["pivot"], info->pivot)) {
            Log::Error(where + ": field \"pivot\" must be [x, y]; using the centre");
            info->pivot = {0.5f, 0.5f};
        }
        if (entry.contains("ui")) info->ui = entry["ui"].is_boolean() && entry["ui"].get<bool>();
        // Keeps the remaining fields for Sprite's getters: 3 becomes {3.0}, true becomes {1.0} and
        // [0.2, 0.3] keeps both numbers. An empty array also passes and is stored empty, which
        // Sprite::Number allows for. Other shapes are ignored.
        for (auto& [key, value] : entry.items()) {
            if (key == "file" || key == "size" || key == "pivot" || key == "ui") continue;
            if (value.is_number()) {
                info->numbers[key] = {value.get<double>()};
            } else if (value.is_boolean()) {
                info->numbers[key] = {value.get<bool>() ? 1.0 : 0.0};
            } else if (value.is_string()) {
                info->texts[key] = value.get<std::string>();
            } else if (value.is_array() &&
                       std::all_of(value.begin(), value.end(),
                                   [](const nlohmann::json& v) { return v.is_number(); })) {
                std::vector<double> numbers;
                for (auto& v : value)
                    numbers.push_back(v.get<double>());
                info->numbers[key] = std::move(numbers);
            }
        }
        // A name that already exists is replaced, along with its rasters. Sprite handles given out
        // earlier keep the old info, but Raster looks art up by name and so draws the new one.
        Impl::Record& record = impl_->records[name];
        if (record.handle) g_object_unref(record.handle);
        record = Impl::Record{};
        record.info = std::move(info);
        record.path = (folder / record.info->file).string();
    }
    return true;
}

Sprite SpriteLibrary::AddSvg(const SpriteInfo& info, std::string svgText) {
    Impl::Record& record = impl_->records[info.name];
    if (record.handle) g_object_unref(record.handle);
    record = Impl::Record{};
    record.info = std::make_shared<SpriteInfo>(info);
    // The art is text, so no file name may remain; the record's empty path is what sends loading
    // to svgText.
    record.info->file.clear();
    record.svgText = std::move(svgText);
    return Sprite(record.info);
}

Sprite SpriteLibrary::Find(const std::string& name) {
    auto it = impl_->records.find(name);
    if (it != impl_->records.end()) return Sprite(it->second.info);
    // insert reports whether the name was new, so each missing sprite is logged once.
    if (impl_->unknownLogged.insert(name).second) {
        Log::Error("Art: no sprite named '" + name + "' in the art manifest");
    }
    return {};
}

bool SpriteLibrary::Has(const std::string& name) const {
    return impl_->records.count(name) != 0;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [name, r] : impl_->records)
        names.push_back(name);
    return names;
}

// Rounds a size up to the next step of a geometric series, so a slowly growing sprite reuses a few
// images instead of needing one per pixel size. Rounding up means the image is shrunk rather than
// enlarged, until the maximum is reached.
int SpriteLibrary::BucketPixels(float pixels) {
    // Written as a negated comparison so that NaN also gets the minimum.
    if (!(pixels > kMinRasterPixels)) return kMinRasterPixels;
    // The number of steps needed, rounded up. If the minimum were 10 and the step 2, 25 pixels
    // would take 2 steps and give 40. The small subtractions stop a size that sits exactly on a
    // step from being pushed to the next by rounding error.
    double k = std::ceil(std::log(pixels / kMinRasterPixels) / std::log(kBucketStep) - 1e-9);
    double edge = std::ceil(kMinRasterPixels * std::pow(kBucketStep, k) - 1e-6);
    return static_cast<int>(std::min<double>(edge, kMaxRasterPixels));
}

// Always returns an image, the placeholder at worst. `exact` asks for that very size, within
// limits; otherwise the size is rounded up to a bucket.
std::shared_ptr<const Image> SpriteLibrary::Raster(const Sprite& sprite, float pixels, bool exact) {
    if (!sprite) return Placeholder();
    auto it = impl_->records.find(sprite.name());
    if (it == impl_->records.end()) return Placeholder();
    Impl::Record& r = it->second;
    if (r.broken) return Placeholder();
    const int edge = exact ? std::clamp(static_cast<int>(std::lround(pixels)), 1,
                                        static_cast<int>(kMaxRasterPixels))
                           : BucketPixels(pixels);
    auto cached = r.rasters.find(edge);
    if (cached != r.rasters.end()) {
        ++cacheHits_;
        // Marks the raster as drawn in this frame, which keeps it in memory and keeps its chance
        // of being written to disk.
        cached->second.lastUsed = impl_->frame;
        return cached->second.image;
    }
    Vec2 size = r.info->size;
    int width = edge, height = edge;
    // `edge` is the longer side and the other follows the sprite's proportions, at least 1 pixel:
    // a 4 x 1 sprite at edge 200 becomes 200 x 50.
    if (size.x >= size.y) {
        height = std::max(1, static_cast<int>(std::lround(edge * size.y / size.x)));
    } else {
        width = std::max(1, static_cast<int>(std::lround(edge * size.x / size.y)));
    }
    RasterCache* disk = impl_->diskCache.get();
    // Asked before Load, so a hit spares the SVG parsing as well as the drawing. The art's bytes
    // identify the image, so edited art does not match its old files.
    if (disk) {
        const std::string& bytes = impl_->SvgBytes(r);
        if (!bytes.empty()) {
            if (std::shared_ptr<const Image> kept = disk->Find(bytes, width, height)) {
                ++diskCacheHits_;
                r.rasters[edge] = {kept, impl_->frame};
                return kept;
            }
        }
    }
    if (!impl_->Load(r)) return Placeholder();
    ++rasterisations_;
    auto image = impl_->Rasterise(r, width, height);
    if (!image) return Placeholder();
    r.rasters[edge] = {image, impl_->frame};
    // Only freshly drawn images become candidates; one found on disk is already kept there.
    if (disk) impl_->diskCandidates.push_back({&r, edge, image, impl_->frame});
    return image;
}

void SpriteLibrary::UseRasterCache(std::unique_ptr<RasterCache> cache) {
    impl_->diskCache = std::move(cache);
    // The waiting candidates were gathered for the previous cache. Null switches disk caching off,
    // and rasters in memory stay either way.
    impl_->diskCandidates.clear();
}

RasterCache* SpriteLibrary::rasterCache() const {
    return impl_->diskCache.get();
}

// To be called once per frame. The counter must rise before ChooseForDisk, which treats `frame -
// 1` as the last frame drawn.
void SpriteLibrary::BeginFrame() {
    ++impl_->frame;
    if (impl_->diskCache) {
        impl_->ChooseForDisk();
        impl_->diskCache->WritePending(1);
    }
    // Looking through every record each frame would be wasteful, so it happens every 60th. An idle
    // raster therefore leaves 601 to 660 frames after its last use; anyone still holding the image
    // keeps it alive.
    if (impl_->frame % 60 != 0) return;
    for (auto& [name, r] : impl_->records) {
        std::erase_if(r.rasters, [&](const auto& entry) {
            return impl_->frame - entry.second.lastUsed > kRasterIdleFrames;
        });
    }
}

size_t SpriteLibrary::cachedRasters() const {
    size_t n = 0;
    for (auto& [name, r] : impl_->records)
        n += r.rasters.size();
    return n;
}

// A magenta square with a darker border, made to be noticed. It is built once and shared by all
// sprites that cannot be drawn.
std::shared_ptr<const Image> SpriteLibrary::Placeholder() {
    static const std::shared_ptr<const Image> placeholder = [] {
        constexpr int kSize = 16;
        auto image = std::make_shared<Image>(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                bool frame = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
                image->SetPixel(
                    x, y, frame ? Color{0.35f, 0.0f, 0.35f, 1.0f} : Color{1.0f, 0.0f, 1.0f, 1.0f});
            }
        }
        return image;
    }();
    return placeholder;
}

}  // namespace engine
