#include "engine/render/SdlRendererCore.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftBarEdges.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {
namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool Opaque(int width, int height, const uint8_t* rgba) {
    if (!rgba) return false;
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        if (rgba[i * 4 + 3] != 255) return false;
    }
    return true;
}

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Which byte of a four-byte pixel in memory a channel mask picks, or -1.
int ByteOf(Uint32 mask) {
    for (int i = 0; i < 4; ++i) {
        uint8_t bytes[4] = {};
        bytes[i] = 0xff;
        Uint32 m = 0;
        std::memcpy(&m, bytes, sizeof m);
        if (m == mask) return i;
    }
    return -1;
}

// Pixels copied with red and blue trading places.
void CopySwapped(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, from += 4, to += 4) {
        const uint8_t r = from[0], g = from[1], b = from[2], a = from[3];
        to[0] = b;
        to[1] = g;
        to[2] = r;
        to[3] = a;
    }
}

// The whole output pixels the canvas covers: [left, right) x [top, bottom).
struct CanvasPixels {
    int left, top, right, bottom;
};

CanvasPixels CanvasPixelsOf(const Letterbox& box) {
    const Rect c = box.canvasRect();
    // A canvas edge a hair inside a pixel still counts that pixel as the canvas's.
    constexpr float kSlack = 0.01f;
    return {static_cast<int>(std::ceil(c.x - kSlack)), static_cast<int>(std::ceil(c.y - kSlack)),
            static_cast<int>(std::floor(c.right() + kSlack)),
            static_cast<int>(std::floor(c.bottom() + kSlack))};
}

}  // namespace

struct SdlRendererCore::Impl {
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Every pixel fully opaque: drawn without blending when the tint is opaque too.
        bool opaque = false;
        // The pixels, kept where triangles are rasterised here rather than by SDL.
        std::vector<uint8_t> rgba;
        SoftwareRasterizer::RowRuns rows;
    };
    std::unordered_map<TextureId, Texture> textures;
    TextureId next = 1;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool software = false;
    // Set when the output is a surface of ours: triangles are then filled here.
    bool rasterise = false;
    // That surface keeps bytes B, G, R: so do the textures' pixels (SDL's and the kept
    // copies), which keeps SDL's copies between them on its fast paths, and the rasteriser
    // gets its vertex colours with red and blue swapped.
    bool swapRedBlue = false;
    // The byte order was chosen (by the first target).
    bool orderChosen = false;
    uint8_t* rasterPixels = nullptr;
    int rasterWidth = 0;
    int rasterHeight = 0;
    int rasterPitch = 0;
    SoftwareRasterizer rasterizer;
    // The output keeps its pixels between frames.
    bool keptOutput = false;
    // The areas drawn by a partial frame (output pixels).
    std::vector<Rect> areas;
    // The frame target, when used, and its size in output pixels.
    bool useTarget = false;
    SDL_Texture* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    SoftBarEdges barEdges;
    // A frame drawn only inside `partialClip` (output pixels) over the kept one.
    bool partial = false;
    SDL_Rect partialClip{};
};

SdlRendererCore::SdlRendererCore() : impl_(std::make_unique<Impl>()) {}

SdlRendererCore::~SdlRendererCore() {
    DestroyAll();
}

void SdlRendererCore::SetRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_RendererInfo info{};
    impl_->software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRendererCore::SetRasterTarget(SDL_Surface* surface) {
    int order = 0;  // 1: bytes R, G, B; 2: B, G, R; then alpha or nothing
    if (surface && surface->pixels && !SDL_MUSTLOCK(surface) &&
        surface->format->BytesPerPixel == 4) {
        const SDL_PixelFormat& f = *surface->format;
        const int r = ByteOf(f.Rmask), g = ByteOf(f.Gmask), b = ByteOf(f.Bmask);
        const bool alphaLast = f.Amask == 0 || ByteOf(f.Amask) == 3;
        if (g == 1 && alphaLast && r == 0 && b == 2) order = 1;
        if (g == 1 && alphaLast && r == 2 && b == 0) order = 2;
    }
    // Textures already made hold their pixels in the first target's order.
    if (order != 0 && impl_->orderChosen && (order == 2) != impl_->swapRedBlue) order = 0;
    if (order != 0 && !impl_->orderChosen) {
        impl_->orderChosen = true;
        impl_->swapRedBlue = order == 2;
    }
    const bool usable = order != 0;
    impl_->rasterise = usable;
    impl_->rasterPixels = usable ? static_cast<uint8_t*>(surface->pixels) : nullptr;
    impl_->rasterWidth = usable ? surface->w : 0;
    impl_->rasterHeight = usable ? surface->h : 0;
    impl_->rasterPitch = usable ? surface->pitch : 0;
    impl_->rasterizer.SetTarget(impl_->rasterPixels, usable ? surface->w : 0,
                                usable ? surface->h : 0, usable ? surface->pitch : 0);
}

const void* SdlRendererCore::rasterPixels() const {
    return impl_->rasterPixels;
}

bool SdlRendererCore::software() const {
    return impl_->software;
}

void SdlRendererCore::UseFrameTarget() {
    impl_->useTarget = true;
}

void SdlRendererCore::KeepOutput() {
    impl_->keptOutput = true;
}

const std::vector<Rect>& SdlRendererCore::frameAreas() const {
    return impl_->areas;
}

bool SdlRendererCore::PrepareFrameTarget() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (impl_->target && (impl_->targetWidth != w || impl_->targetHeight != h)) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(impl_->target);
        impl_->target = nullptr;
    }
    if (!impl_->target) {
        impl_->target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!impl_->target) {
            // Drawn straight to the window then, always whole.
            Log::Warning(std::string("Renderer: no frame target, every frame is drawn whole: ") +
                         SDL_GetError());
            impl_->useTarget = false;
            return false;
        }
        SDL_SetTextureBlendMode(impl_->target, SDL_BLENDMODE_NONE);
        // Copied one to one, and its edge pixels stretched across the bars unblended with
        // the plate beyond them.
        SDL_SetTextureScaleMode(impl_->target, SDL_ScaleModeNearest);
        impl_->targetWidth = w;
        impl_->targetHeight = h;
    }
    return SDL_SetRenderTarget(renderer_, impl_->target) == 0;
}

bool SdlRendererCore::BeginFrameIn(Color clear, Rect canvasArea) {
    if (!renderer_) return false;
    if (!impl_->partial) {
        if (impl_->keptOutput) {
            impl_->areas.clear();
        } else {
            if (!impl_->useTarget || !impl_->target) return false;
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            if (w != impl_->targetWidth || h != impl_->targetHeight) return false;
            if (!PrepareFrameTarget()) return false;
            impl_->areas.clear();
        }
    }
    const Rect canvas = box_.canvasRect();
    const Vec2 a = box_.CanvasToOutput({canvasArea.x, canvasArea.y});
    const Vec2 b = box_.CanvasToOutput({canvasArea.right(), canvasArea.bottom()});
    const float x0 = std::max(std::floor(a.x), canvas.x);
    const float y0 = std::max(std::floor(a.y), canvas.y);
    const float x1 = std::min(std::ceil(b.x), canvas.right());
    const float y1 = std::min(std::ceil(b.y), canvas.bottom());
    SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), 0, 0};
    r.w = std::max(0, static_cast<int>(x1) - r.x);
    r.h = std::max(0, static_cast<int>(y1) - r.y);
    if (r.w == 0 || r.h == 0) {
        r = {-2, -2, 1, 1};  // the change is off the canvas
    } else {
        impl_->areas.push_back({static_cast<float>(r.x), static_cast<float>(r.y),
                                static_cast<float>(r.w), static_cast<float>(r.h)});
    }
    impl_->partial = true;
    impl_->partialClip = r;
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    FillCanvas(clear);
    ClearClipRect();
    return true;
}

void SdlRendererCore::ShowFrameTarget() {
    impl_->partial = false;
    if (!renderer_ || !impl_->useTarget || !impl_->target) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const CanvasPixels c = CanvasPixelsOf(box_);
    const int w = impl_->targetWidth, h = impl_->targetHeight;
    const int rows = c.bottom - c.top, columns = c.right - c.left;
    // Each bar carries on the canvas's edge beside it, softened along the edge.
    struct Bar {
        SDL_Rect edge, to;
        SDL_Texture* soft = nullptr;
    };
    Bar bars[4] = {{{c.left, c.top, 1, rows}, {0, c.top, c.left, rows}},
                   {{c.right - 1, c.top, 1, rows}, {c.right, c.top, w - c.right, rows}},
                   {{c.left, c.top, columns, 1}, {c.left, 0, columns, c.top}},
                   {{c.left, c.bottom - 1, columns, 1}, {c.left, c.bottom, columns, h - c.bottom}}};
    const bool canvasShown = columns >= 1 && rows >= 1;
    if (canvasShown) {
        for (int side = 0; side < 4; ++side) {
            Bar& bar = bars[side];
            if (bar.to.w > 0 && bar.to.h > 0) {
                bar.soft = impl_->barEdges.Soften(renderer_, impl_->target, side, bar.edge);
            }
        }
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, impl_->target, nullptr, nullptr);
    if (!canvasShown) return;
    for (const Bar& bar : bars) {
        if (bar.to.w <= 0 || bar.to.h <= 0) continue;
        if (bar.soft) {
            SDL_RenderCopy(renderer_, bar.soft, nullptr, &bar.to);
        } else {
            SDL_RenderCopy(renderer_, impl_->target, &bar.edge, &bar.to);
        }
    }
}

namespace {

// The canvas's edge line (`count` pixels `stride` apart), each pixel averaged with the `radius`
// pixels either side along the edge: a cloud or a speck that touches the edge then carries on
// into a bar as a soft band rather than a hard streak. Channels are averaged byte by byte, so
// the pixel layout does not matter.
std::vector<uint32_t> SoftenedEdge(const uint32_t* first, ptrdiff_t stride, int count, int radius) {
    std::vector<uint32_t> out(static_cast<size_t>(count));
    uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        const uint32_t px = first[static_cast<ptrdiff_t>(i) * stride];
        for (int b = 0; b < 4; ++b)
            sum[b] += static_cast<uint32_t>(sign) * ((px >> (8 * b)) & 0xffu);
    };
    int lo = 0, hi = -1;  // the pixels in `sum`: [lo, hi]
    for (int i = 0; i < count; ++i) {
        const int want_lo = std::max(0, i - radius), want_hi = std::min(count - 1, i + radius);
        while (hi < want_hi)
            add(++hi, 1);
        while (lo < want_lo)
            add(lo++, -1);
        const uint32_t n = static_cast<uint32_t>(hi - lo + 1);
        uint32_t px = 0;
        for (int b = 0; b < 4; ++b)
            px |= ((sum[b] + n / 2) / n) << (8 * b);
        out[static_cast<size_t>(i)] = px;
    }
    return out;
}

}  // namespace

void SdlRendererCore::FillBars() {
    if (!renderer_ || impl_->useTarget || !impl_->rasterise || !impl_->rasterPixels) return;
    const CanvasPixels c = CanvasPixelsOf(box_);
    const int w = impl_->rasterWidth, h = impl_->rasterHeight;
    if (c.right - c.left < 1 || c.bottom - c.top < 1 || c.right > w || c.bottom > h) return;
    if (c.left == 0 && c.top == 0 && c.right == w && c.bottom == h) return;
    // SDL may still hold drawing of its own in a batch.
    SDL_RenderFlush(renderer_);
    auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(impl_->rasterPixels +
                                           static_cast<ptrdiff_t>(y) * impl_->rasterPitch);
    };
    const ptrdiff_t pitch = impl_->rasterPitch / 4;
    // How far along the edge a bar pixel gathers its colour: a fortieth of the canvas.
    const int sideRadius = std::max(1, (c.bottom - c.top) / 40);
    const int endRadius = std::max(1, (c.right - c.left) / 40);
    std::vector<uint32_t> leftEdge, rightEdge;
    auto sides = [&](int y0, int y1) {
        if (leftEdge.empty()) {
            leftEdge = SoftenedEdge(row(c.top) + c.left, pitch, c.bottom - c.top, sideRadius);
            rightEdge = SoftenedEdge(row(c.top) + c.right - 1, pitch, c.bottom - c.top, sideRadius);
        }
        for (int y = std::max(y0, c.top); y < std::min(y1, c.bottom); ++y) {
            uint32_t* p = row(y);
            std::fill(p, p + c.left, leftEdge[static_cast<size_t>(y - c.top)]);
            std::fill(p + c.right, p + w, rightEdge[static_cast<size_t>(y - c.top)]);
        }
    };
    auto end = [&](int y0, int y1, int edgeRow) {
        if (y1 <= y0) return;
        std::vector<uint32_t> line = SoftenedEdge(row(edgeRow), 1, w, endRadius);
        for (int y = y0; y < y1; ++y)
            std::memcpy(row(y), line.data(), static_cast<size_t>(w) * 4);
    };
    auto above = [&] { end(0, c.top, c.top); };
    auto below = [&] { end(c.bottom, h, c.bottom - 1); };
    if (!impl_->partial && impl_->areas.empty()) {
        sides(c.top, c.bottom);
        above();
        below();
        return;
    }
    const size_t drawn = impl_->areas.size();
    bool top = false, bottom = false;
    for (size_t i = 0; i < drawn; ++i) {
        const Rect r = impl_->areas[i];
        const int x0 = static_cast<int>(r.x), x1 = static_cast<int>(r.right());
        const int y0 = static_cast<int>(r.y), y1 = static_cast<int>(r.bottom());
        // A changed edge pixel colours the bar rows around it as far as the softening reaches.
        const int ry0 = std::max(y0 - sideRadius, c.top);
        const int ry1 = std::min(y1 + sideRadius, c.bottom);
        if (ry1 > ry0 && ((x0 <= c.left && x1 > c.left) || (x0 < c.right && x1 >= c.right))) {
            sides(ry0, ry1);
            const float rows = static_cast<float>(ry1 - ry0);
            if (x0 <= c.left && c.left > 0) {
                impl_->areas.push_back(
                    {0.0f, static_cast<float>(ry0), static_cast<float>(c.left), rows});
            }
            if (x1 >= c.right && c.right < w) {
                impl_->areas.push_back({static_cast<float>(c.right), static_cast<float>(ry0),
                                        static_cast<float>(w - c.right), rows});
            }
        }
        top = top || (y0 <= c.top && y1 > c.top);
        bottom = bottom || (y0 < c.bottom && y1 >= c.bottom);
    }
    if (top && c.top > 0) {
        above();
        impl_->areas.push_back({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(c.top)});
    }
    if (bottom && c.bottom < h) {
        below();
        impl_->areas.push_back({0.0f, static_cast<float>(c.bottom), static_cast<float>(w),
                                static_cast<float>(h - c.bottom)});
    }
}

void SdlRendererCore::FillCanvas(Color clear) {
    const Rect canvas = box_.canvasRect();
    SDL_FRect rect{canvas.x, canvas.y, canvas.width, canvas.height};
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRendererCore::BeginFrame(Color clear) {
    if (!renderer_) return;
    impl_->partial = false;
    impl_->areas.clear();
    if (impl_->useTarget) PrepareFrameTarget();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color barColor = RenderBackend::kLetterboxColor;
    Rect canvas = box_.canvasRect();
    Vec2 output = box_.outputSize();
    const bool bars = canvas.x >= 0.5f || canvas.y >= 0.5f || canvas.right() <= output.x - 0.5f ||
                      canvas.bottom() <= output.y - 0.5f;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, ToByte(barColor.r), ToByte(barColor.g),
                               ToByte(barColor.b), 255);
        SDL_RenderClear(renderer_);
    }
    FillCanvas(clear);
    ClearClipRect();
}

TextureId SdlRendererCore::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!renderer_ || width <= 0 || height <= 0) return kNoTexture;
    const bool swap = impl_->rasterise && impl_->swapRedBlue;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, swap ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32,
                          SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error("Renderer: cannot create a " + std::to_string(width) + "x" +
                   std::to_string(height) + " texture: " + SDL_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = impl_->next++;
    Impl::Texture& entry = impl_->textures[id];
    entry = {texture, width, height, Opaque(width, height, rgba), {}, {}};
    const size_t pixels = static_cast<size_t>(width) * height;
    if (impl_->rasterise) {
        entry.rgba.assign(pixels * 4, 0);
        if (rgba && swap) CopySwapped(rgba, entry.rgba.data(), pixels);
        if (rgba && !swap) std::copy(rgba, rgba + pixels * 4, entry.rgba.begin());
        entry.rows = SoftwareRasterizer::MeasureRows(entry.rgba.data(), width, height);
        SDL_UpdateTexture(texture, nullptr, entry.rgba.data(), width * 4);
    } else if (rgba) {
        SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    } else {
        std::vector<uint8_t> clear(pixels * 4, 0);
        SDL_UpdateTexture(texture, nullptr, clear.data(), width * 4);
    }
    return id;
}

bool SdlRendererCore::UpdateTexture(TextureId id, const uint8_t* rgba) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !rgba) return false;
    Impl::Texture& entry = it->second;
    entry.opaque = Opaque(entry.width, entry.height, rgba);
    if (!entry.rgba.empty()) {
        if (impl_->swapRedBlue) {
            CopySwapped(rgba, entry.rgba.data(), entry.rgba.size() / 4);
        } else {
            std::copy(rgba, rgba + entry.rgba.size(), entry.rgba.begin());
        }
        rgba = entry.rgba.data();
        entry.rows = SoftwareRasterizer::MeasureRows(rgba, entry.width, entry.height);
    }
    return SDL_UpdateTexture(entry.texture, nullptr, rgba, entry.width * 4) == 0;
}

void SdlRendererCore::DestroyTexture(TextureId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    impl_->textures.erase(it);
}

bool SdlRendererCore::TextureOpaque(TextureId id) const {
    auto it = impl_->textures.find(id);
    return it != impl_->textures.end() && it->second.opaque;
}

void SdlRendererCore::DestroyAll() {
    impl_->barEdges.Clear();
    if (impl_->target) {
        if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(impl_->target);
        impl_->target = nullptr;
    }
    for (auto& [id, t] : impl_->textures)
        SDL_DestroyTexture(t.texture);
    impl_->textures.clear();
}

void SdlRendererCore::DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
    if (!renderer_ || vertices.empty() || indices.size() < 3) return;
    SDL_Texture* sdlTexture = nullptr;
    const Impl::Texture* entry = nullptr;
    SDL_BlendMode mode = ToSdl(blend);
    if (texture != kNoTexture) {
        auto it = impl_->textures.find(texture);
        if (it == impl_->textures.end()) return;  // destroyed, or another backend's
        entry = &it->second;
        sdlTexture = it->second.texture;
        // Opaque art under an opaque tint needs no blending, which saves the software
        // renderer most of its time on backgrounds.
        if (it->second.opaque && blend == BlendMode::Alpha &&
            std::all_of(vertices.begin(), vertices.end(),
                        [](const Vertex& v) { return v.color.a >= 1.0f; })) {
            mode = SDL_BLENDMODE_NONE;
        }
        SDL_SetTextureBlendMode(sdlTexture, mode);
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    auto& out = impl_->vertices;
    const float scale = box_.scale();
    const Vec2 origin = box_.CanvasToOutput({0.0f, 0.0f});
    auto convert = [&](const Vertex& v) {
        return SDL_Vertex{
            {origin.x + v.position.x * scale, origin.y + v.position.y * scale},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
            {v.uv.x, v.uv.y}};
    };
    const size_t count = indices.size() - indices.size() % 3;
    if (impl_->software) {
        DrawSoftware(sdlTexture, entry, mode, vertices, indices.first(count), convert);
        return;
    }
    out.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        out[i] = convert(vertices[i]);
    SDL_RenderGeometry(renderer_, sdlTexture, out.data(), static_cast<int>(out.size()),
                       indices.data(), static_cast<int>(count));
}

// SDL's software renderer turns two triangles that share a diagonal and form an axis-aligned
// rectangle into a rectangle copy (fast, and filtered), but truncates that rectangle's size to
// whole pixels, which leaves one-pixel gaps between neighbouring tiles. So such quads get their
// corners on whole pixels here (then the size is exact and neighbours meet). Every other
// triangle is filled by our own rasteriser when the output is a surface of ours; otherwise it is
// sent to SDL without shared vertices, which keeps it out of the rectangle path. Mirrored and
// shaded rectangles count as triangles there: SDL would rotate a copy of the whole texture or
// fall back to its slow triangles for them.
template <class Convert>
void SdlRendererCore::DrawSoftware(SDL_Texture* texture, const void* textureEntry, int sdlBlendMode,
                                   std::span<const Vertex> vertices, std::span<const int> indices,
                                   Convert&& convert) {
    const auto mode = static_cast<SDL_BlendMode>(sdlBlendMode);
    auto& out = impl_->vertices;
    auto& outIndices = impl_->indices;
    out.clear();
    outIndices.clear();
    const bool rasterise = impl_->rasterise;
    const auto* entry = static_cast<const Impl::Texture*>(textureEntry);
    SoftwareRasterizer::Texture pixels;
    if (entry) pixels = {entry->rgba.data(), entry->width, entry->height, &entry->rows};
    const SoftwareRasterizer::Blend rasterBlend =
        mode == SDL_BLENDMODE_NONE  ? SoftwareRasterizer::Blend::Replace
        : mode == SDL_BLENDMODE_ADD ? SoftwareRasterizer::Blend::Additive
                                    : SoftwareRasterizer::Blend::Alpha;
    // What SDL still has to draw goes first, so that the order of the items holds.
    auto sendToSdl = [&] {
        if (outIndices.empty()) return;
        SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()),
                           outIndices.data(), static_cast<int>(outIndices.size()));
        out.clear();
        outIndices.clear();
        if (rasterise) SDL_RenderFlush(renderer_);
    };
    const bool swap = impl_->swapRedBlue;
    auto corner = [swap](const SDL_Vertex& v) {
        const Uint8 first = swap ? v.color.b : v.color.r;
        const Uint8 third = swap ? v.color.r : v.color.b;
        return SoftwareRasterizer::Corner{
            {v.position.x, v.position.y},  static_cast<float>(first),
            static_cast<float>(v.color.g), static_cast<float>(third),
            static_cast<float>(v.color.a), {v.tex_coord.x, v.tex_coord.y}};
    };
    bool rasterising = false;
    auto beginRaster = [&] {
        if (rasterising) return;
        sendToSdl();
        // SDL may still hold drawing of its own (the frame's clear) in a batch.
        SDL_RenderFlush(renderer_);
        rasterising = true;
    };
    auto fill = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        beginRaster();
        impl_->rasterizer.DrawTriangle(corner(a), corner(b), corner(c), entry ? &pixels : nullptr,
                                       rasterBlend);
    };
    auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); };
    size_t t = 0;
    while (t + 3 <= indices.size()) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        assert(valid(a) && valid(b) && valid(c) && "index in range");
        if (!valid(a) || !valid(b) || !valid(c)) break;
        if (t + 6 <= indices.size() && indices[t + 3] == a && indices[t + 4] == c &&
            valid(indices[t + 5])) {
            const int d = indices[t + 5];
            SDL_Vertex q[4] = {convert(vertices[a]), convert(vertices[b]), convert(vertices[c]),
                               convert(vertices[d])};
            auto same = [](float u, float v) { return std::abs(u - v) < 1e-3f; };
            const bool rect =
                (same(q[0].position.x, q[3].position.x) && same(q[1].position.x, q[2].position.x) &&
                 same(q[0].position.y, q[1].position.y) &&
                 same(q[2].position.y, q[3].position.y)) ||
                (same(q[0].position.y, q[3].position.y) && same(q[1].position.y, q[2].position.y) &&
                 same(q[0].position.x, q[1].position.x) && same(q[2].position.x, q[3].position.x));
            auto sameColor = [](const SDL_Color& u, const SDL_Color& v) {
                return u.r == v.r && u.g == v.g && u.b == v.b && u.a == v.a;
            };
            // Texture and picture run the same way along both axes.
            auto upright = [&] {
                if (!texture) return true;
                const float px = q[2].position.x - q[0].position.x;
                const float py = q[2].position.y - q[0].position.y;
                const float ux = q[2].tex_coord.x - q[0].tex_coord.x;
                const float uy = q[2].tex_coord.y - q[0].tex_coord.y;
                return px * ux >= 0.0f && py * uy >= 0.0f;
            };
            // As many texels as pixels: SDL's scaled copies sample at places that depend on
            // how much of the copy a clip cuts away, so a copy redrawn in part would not meet
            // the rest of it drawn before; the rasteriser samples the same texels either way.
            auto unscaled = [&] {
                if (!entry) return true;
                const float pw = std::round(q[2].position.x) - std::round(q[0].position.x);
                const float ph = std::round(q[2].position.y) - std::round(q[0].position.y);
                const float tw = (q[2].tex_coord.x - q[0].tex_coord.x) * entry->width;
                const float th = (q[2].tex_coord.y - q[0].tex_coord.y) * entry->height;
                return std::abs(std::abs(pw) - std::abs(tw)) < 0.5f &&
                       std::abs(std::abs(ph) - std::abs(th)) < 0.5f;
            };
            const bool copy =
                rect && (!rasterise ||
                         (sameColor(q[0].color, q[1].color) && sameColor(q[0].color, q[2].color) &&
                          sameColor(q[0].color, q[3].color) && upright() && unscaled()));
            auto white = [](const SDL_Color& c) {
                return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
            };
            if (copy && rasterise && entry && white(q[0].color)) {
                // An untinted copy: runs of the texture's rows, straight into the surface.
                beginRaster();
                const float x0 = std::round(std::min(q[0].position.x, q[2].position.x));
                const float y0 = std::round(std::min(q[0].position.y, q[2].position.y));
                const float x1 = std::round(std::max(q[0].position.x, q[2].position.x));
                const float y1 = std::round(std::max(q[0].position.y, q[2].position.y));
                const float u0 = std::min(q[0].tex_coord.x, q[2].tex_coord.x) * entry->width;
                const float v0 = std::min(q[0].tex_coord.y, q[2].tex_coord.y) * entry->height;
                impl_->rasterizer.CopyRect(static_cast<int>(x0), static_cast<int>(y0),
                                           static_cast<int>(x1 - x0), static_cast<int>(y1 - y0),
                                           pixels, static_cast<int>(std::round(u0)),
                                           static_cast<int>(std::round(v0)), rasterBlend);
                t += 6;
                continue;
            }
            if (copy) {
                rasterising = false;
                const int base = static_cast<int>(out.size());
                for (SDL_Vertex& v : q) {
                    v.position.x = std::round(v.position.x);
                    v.position.y = std::round(v.position.y);
                    out.push_back(v);
                }
                outIndices.insert(outIndices.end(),
                                  {base, base + 1, base + 2, base, base + 2, base + 3});
                t += 6;
                continue;
            }
            if (rect && rasterise) {
                // Whole pixels, as a copy would land, so that it meets its neighbours.
                for (SDL_Vertex& v : q) {
                    v.position.x = std::round(v.position.x);
                    v.position.y = std::round(v.position.y);
                }
                fill(q[0], q[1], q[2]);
                fill(q[0], q[2], q[3]);
                t += 6;
                continue;
            }
        }
        if (rasterise) {
            fill(convert(vertices[a]), convert(vertices[b]), convert(vertices[c]));
        } else {
            for (int i : {a, b, c}) {
                outIndices.push_back(static_cast<int>(out.size()));
                out.push_back(convert(vertices[i]));
            }
        }
        t += 3;
    }
    sendToSdl();
}

void SdlRendererCore::SetClipRect(Rect canvasRect) {
    if (!renderer_) return;
    Rect canvas = box_.canvasRect();
    Vec2 a = box_.CanvasToOutput({canvasRect.x, canvasRect.y});
    Vec2 b = box_.CanvasToOutput({canvasRect.right(), canvasRect.bottom()});
    float x0 = std::max(a.x, canvas.x), y0 = std::max(a.y, canvas.y);
    float x1 = std::min(b.x, canvas.right()), y1 = std::min(b.y, canvas.bottom());
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::ceil(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(y1)) - r.y);
    if (impl_->partial) {
        SDL_Rect inside{};
        r = SDL_IntersectRect(&r, &impl_->partialClip, &inside) ? inside : SDL_Rect{};
    }
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};  // nothing visible
    SDL_RenderSetClipRect(renderer_, &r);
    impl_->rasterizer.SetClip(r.x, r.y, r.x + r.w, r.y + r.h);
}

void SdlRendererCore::ClearClipRect() {
    // Drawing never spills over the bars.
    SetClipRect({0.0f, 0.0f, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight});
}

bool SdlRendererCore::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    // The read is of the whole output, not just the clip.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    if (!ok) {
        Log::Error(std::string("Renderer: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return true;
}

Color SdlRendererCore::PixelAt(int x, int y) {
    if (!renderer_) return Color::Clear();
    SDL_Rect r{x, y, 1, 1};
    uint8_t p[4] = {};
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
