#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class Image;

// The font files text is drawn with (Noto; Devanagari for Hindi).
enum class FontFace { Sans, SansBold, Mono, MonoBold, Devanagari, DevanagariBold };

// The fonts, opened with SDL2_ttf at each pixel size asked for and shaped with HarfBuzz: every
// face is told its script ("Latn" or "Deva") and direction, so Devanagari conjuncts, pre-base
// matras and marks come out right. A missing font file logs one error naming it and measures
// and paints nothing. Main thread only.
class FontLibrary {
public:
    // Where the Noto fonts of the Debian packages are.
    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/noto";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library of the running program, made on first use.
    static FontLibrary& Shared();

    // Fonts open from this folder from now on.
    void SetDirectory(std::string directory);
    static const char* FileName(FontFace face);

    struct Metrics {
        int ascent = 0;    // baseline to the top of the tallest glyphs, px
        int descent = 0;   // baseline to the bottom of the lowest glyphs, px (positive)
        int lineSkip = 0;  // the font's recommended distance between baselines, px
    };
    // False when the face's file cannot be opened.
    bool Available(FontFace face);
    Metrics GetMetrics(FontFace face, int pixelSize);
    // The advance width of the shaped text, px.
    int Width(FontFace face, int pixelSize, std::string_view utf8);
    // Paints the shaped text with the top of its line box at (x, y) of `target` in `color`
    // (alpha blended over what is there), and its coverage in white into `mask` when given.
    // False when nothing could be painted.
    bool Paint(FontFace face, int pixelSize, std::string_view utf8, Image& target, Image* mask,
               int x, int y, Color color);
    // Whether the fonts are shaped (SDL2_ttf built with HarfBuzz).
    bool shapingAvailable();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
