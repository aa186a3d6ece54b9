#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextSettings.h"

namespace engine {

class Image;

// The size of a laid-out text, in output pixels.
struct TextMetrics {
    // The widest shown line and the height of the shown lines.
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
    // Lines that did not fit maxHeight and were dropped.
    bool truncated = false;
    // The height of one line and the distance between baselines.
    float lineHeight = 0.0f;
    float linePitch = 0.0f;
    // Where a caret after the last shown character stands: its left edge and the top of its
    // line, from the top-left of the text block.
    Vec2 caret;
};

// A rendered text: the glyphs in their colours, and (for outlines) their coverage in white.
// Both images have the block's size plus `padding` on every side, for glyphs that reach past
// their advance.
struct TextRaster {
    std::shared_ptr<Image> color;
    std::shared_ptr<Image> mask;
    TextMetrics metrics;
    int padding = 0;
};

// Lays texts out and paints them: colour tags, one font per script run (Devanagari in Noto
// Sans Devanagari, everything else in the chosen Latin face), shaping per run, word wrap at
// spaces and at line breaks, line alignment within the block.
class TextRasterizer {
public:
    TextRasterizer() = delete;

    static TextMetrics Measure(std::string_view text, const TextSettings& settings);
    // `withMask`: also make the coverage image. The images stay empty for an empty text.
    static TextRaster Render(std::string_view text, const TextSettings& settings, bool withMask);
    // The face a code point is drawn with when the text's face is `latin`.
    static FontFace FaceFor(char32_t codePoint, FontFace latin);
    static FontFace LatinFace(TextFont font, FontStyle style);

    // The largest raster edge made; a longer text is cut off there.
    static constexpr int kMaxRasterPixels = 4096;
};

}  // namespace engine
