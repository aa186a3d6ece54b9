#include "engine/render/SdlRendererCore.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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

}  // namespace

struct SdlRendererCore::Impl {
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Every pixel fully opaque: drawn without blending when the tint is opaque too.
        bool opaque = false;
    };
    std::unordered_map<TextureId, Texture> textures;
    TextureId next = 1;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool software = false;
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

bool SdlRendererCore::software() const {
    return impl_->software;
}

void SdlRendererCore::BeginFrame(Color clear) {
    if (!renderer_) return;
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
    SDL_FRect rect{canvas.x, canvas.y, canvas.width, canvas.height};
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderFillRectF(renderer_, &rect);
    ClearClipRect();
}

TextureId SdlRendererCore::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!renderer_ || width <= 0 || height <= 0) return kNoTexture;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error("Renderer: cannot create a " + std::to_string(width) + "x" +
                   std::to_string(height) + " texture: " + SDL_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (rgba) {
        SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    } else {
        std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
        SDL_UpdateTexture(texture, nullptr, clear.data(), width * 4);
    }
    TextureId id = impl_->next++;
    impl_->textures[id] = {texture, width, height, Opaque(width, height, rgba)};
    return id;
}

bool SdlRendererCore::UpdateTexture(TextureId id, const uint8_t* rgba) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !rgba) return false;
    it->second.opaque = Opaque(it->second.width, it->second.height, rgba);
    return SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.width * 4) == 0;
}

void SdlRendererCore::DestroyTexture(TextureId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    impl_->textures.erase(it);
}

void SdlRendererCore::DestroyAll() {
    for (auto& [id, t] : impl_->textures)
        SDL_DestroyTexture(t.texture);
    impl_->textures.clear();
}

void SdlRendererCore::DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
    if (!renderer_ || vertices.empty() || indices.size() < 3) return;
    SDL_Texture* sdlTexture = nullptr;
    SDL_BlendMode mode = ToSdl(blend);
    if (texture != kNoTexture) {
        auto it = impl_->textures.find(texture);
        if (it == impl_->textures.end()) return;  // destroyed, or another backend's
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
        DrawSoftware(sdlTexture, vertices, indices.first(count), convert);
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
// corners on whole pixels here (then the size is exact and neighbours meet), and every other
// triangle is sent without shared vertices, which keeps it out of the rectangle path.
template <class Convert>
void SdlRendererCore::DrawSoftware(SDL_Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices, Convert&& convert) {
    auto& out = impl_->vertices;
    auto& outIndices = impl_->indices;
    out.clear();
    outIndices.clear();
    auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); };
    size_t t = 0;
    while (t + 3 <= indices.size()) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        assert(valid(a) && valid(b) && valid(c) && "index in range");
        if (!valid(a) || !valid(b) || !valid(c)) return;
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
            if (rect) {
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
        }
        for (int i : {a, b, c}) {
            outIndices.push_back(static_cast<int>(out.size()));
            out.push_back(convert(vertices[i]));
        }
        t += 3;
    }
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()),
                       outIndices.data(), static_cast<int>(outIndices.size()));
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
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};  // nothing visible
    SDL_RenderSetClipRect(renderer_, &r);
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
