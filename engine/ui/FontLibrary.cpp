/*
 * Opens, measures and paints text with SDL_ttf, keeping open fonts in a cache keyed by face and
 * pixel size. Available, GetMetrics, Width and Paint get their font from Impl::Get, which starts
 * SDL_ttf when first needed, opens the file and closes the earliest opened font when the cache is
 * full. A pointer from Get is good only until a later Get or CloseAll closes that font, so each
 * method fetches its own. Failed faces are remembered until SetDirectory clears them.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Open fonts kept at once; a text animating its size through many sizes lets old ones go.
constexpr size_t kMaxOpenFonts = 48;
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 1024;

bool IsDevanagari(FontFace face) {
    return face == FontFace::Devanagari || face == FontFace::DevanagariBold;
}

// Composites a straight-alpha colour with coverage `alpha` over one RGBA8 pixel.
void Over(uint8_t* d, float r, float g, float b, float alpha) {
    // Leaving early also avoids a division by zero in mix, where outA would be 0 over a
    // transparent pixel.
    if (alpha <= 0.0f) return;
    const float da = d[3] / 255.0f;
    const float outA = alpha + da * (1.0f - alpha);
    auto mix = [&](uint8_t dst, float src) {
        // Colours are weighted by alpha and divided by the resulting alpha, since the pixel holds
        // straight alpha: white at 0.5 over opaque black gives outA 1 and v 0.5, stored as 128.
        // Over a fully transparent pixel the source colour comes through unchanged.
        float v = (src * alpha + dst / 255.0f * da * (1.0f - alpha)) / outA;
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    d[0] = mix(d[0], r);
    d[1] = mix(d[1], g);
    d[2] = mix(d[2], b);
    d[3] = static_cast<uint8_t>(std::clamp(outA, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

struct FontLibrary::Impl {
    std::string directory = kDefaultDirectory;
    std::map<std::pair<FontFace, int>, TTF_Font*> fonts;
    std::vector<std::pair<FontFace, int>> openOrder;
    std::set<FontFace> missing;
    bool ttfReady = false;
    int shaping = -1;  // unknown until the first font opens

    ~Impl() { CloseAll(); }

    void CloseAll() {
        // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes after them.
        for (auto& [key, font] : fonts)
            TTF_CloseFont(font);
        fonts.clear();
        openOrder.clear();
        if (ttfReady) TTF_Quit();
        ttfReady = false;
    }

    TTF_Font* Get(FontFace face, int pixelSize) {
        pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
        auto key = std::make_pair(face, pixelSize);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        if (missing.contains(face)) return nullptr;
        if (!ttfReady) {
            if (TTF_Init() != 0) {
                Log::Error(std::string("Fonts: SDL_ttf cannot start: ") + TTF_GetError());
                missing.insert(face);
                return nullptr;
            }
            ttfReady = true;
        }
        const std::string path = directory + "/" + FileName(face);
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font) {
            Log::Error("Fonts: cannot open " + path + ": " + TTF_GetError() +
                       "; its text is not drawn");
            missing.insert(face);
            return nullptr;
        }
        // Script and direction belong to the font object, so they are set on each font opened;
        // only the first font's result goes into shaping.
        const bool shaped =
            TTF_SetFontScriptName(font, IsDevanagari(face) ? "Deva" : "Latn") == 0 &&
            TTF_SetFontDirection(font, TTF_DIRECTION_LTR) == 0;
        if (shaping < 0) {
            shaping = shaped ? 1 : 0;
            if (!shaped)
                Log::Error("Fonts: SDL_ttf has no HarfBuzz shaping; Hindi text will be wrong");
        }
        if (fonts.size() >= kMaxOpenFonts) {
            // This is a copy of the key, because the erase on the next line destroys the element
            // it came from. Evicting before the insert keeps the map at 48 fonts at most.
            auto oldest = openOrder.front();
            openOrder.erase(openOrder.begin());
            TTF_CloseFont(fonts[oldest]);
            fonts.erase(oldest);
        }
        fonts[key] = font;
        openOrder.push_back(key);
        return font;
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

void FontLibrary::SetDirectory(std::string directory) {
    // Open fonts come from the old folder, and faces missing there may exist in the new one, so
    // both records are dropped.
    impl_->CloseAll();
    impl_->missing.clear();
    impl_->directory = std::move(directory);
}

const char* FontLibrary::FileName(FontFace face) {
    switch (face) {
        case FontFace::Sans:
            return "NotoSans-Regular.ttf";
        case FontFace::SansBold:
            return "NotoSans-Bold.ttf";
        case FontFace::Mono:
            return "NotoSansMono-Regular.ttf";
        case FontFace::MonoBold:
            return "NotoSansMono-Bold.ttf";
        case FontFace::Devanagari:
            return "NotoSansDevanagari-Regular.ttf";
        case FontFace::DevanagariBold:
            return "NotoSansDevanagari-Bold.ttf";
    }
    return "NotoSans-Regular.ttf";
}

bool FontLibrary::Available(FontFace face) {
    return impl_->Get(face, 16) != nullptr;
}

bool FontLibrary::shapingAvailable() {
    // Shaping is known only once a font has opened, so this tries to open one. If Sans cannot open
    // and no other font has, the answer is false.
    Available(FontFace::Sans);
    return impl_->shaping == 1;
}

FontLibrary::Metrics FontLibrary::GetMetrics(FontFace face, int pixelSize) {
    TTF_Font* font = impl_->Get(face, pixelSize);
    // Without a font a line keeps a height of pixelSize instead of 0. SDL_ttf reports the descent
    // as a negative number, hence the sign change below.
    if (!font) return {pixelSize, 0, pixelSize};
    return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int FontLibrary::Width(FontFace face, int pixelSize, std::string_view utf8) {
    TTF_Font* font = impl_->Get(face, pixelSize);
    if (!font || utf8.empty()) return 0;
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool FontLibrary::Paint(FontFace face, int pixelSize, std::string_view utf8, Image& target,
                        Image* mask, int x, int y, Color color) {
    TTF_Font* font = impl_->Get(face, pixelSize);
    if (!font || utf8.empty()) return false;
    const std::string text(utf8);
    // The text is rendered in white because only the coverage in its alpha matters here; Over
    // applies the colour.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return false;
    }
    SDL_LockSurface(surface);
    for (int sy = 0; sy < surface->h; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.height()) continue;
        // Rows are found through pitch, as a surface may pad them past w * 4 bytes.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<size_t>(sy) * surface->pitch);
        for (int sx = 0; sx < surface->w; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= target.width()) continue;
            const float coverage = (row[sx] >> 24) / 255.0f;
            if (coverage <= 0.0f) continue;
            // The offset comes from the width of target and is used for mask as well, so mask
            // needs the same size as target.
            const size_t at = (static_cast<size_t>(ty) * target.width() + tx) * 4;
            Over(target.pixels() + at, color.r, color.g, color.b, coverage * color.a);
            if (mask) Over(mask->pixels() + at, 1.0f, 1.0f, 1.0f, coverage * color.a);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
