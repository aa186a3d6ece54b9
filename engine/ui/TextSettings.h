#pragma once

#include "engine/core/Color.h"

namespace engine {

// The typeface family of a text; Devanagari runs always use Noto Sans Devanagari.
enum class TextFont { Sans, Mono };
enum class FontStyle { Normal, Bold };
// Where each line sits across the text block.
enum class TextAlign { Left, Center, Right };

// How TextRasterizer lays a text out. Lengths are in output pixels (canvas px x pixel scale),
// the pixels the raster is made in.
struct TextSettings {
    // The em size of the font.
    float pixelSize = 40.0f;
    TextFont font = TextFont::Sans;
    FontStyle style = FontStyle::Normal;
    // The colour of text outside colour tags.
    Color color = Color::White();
    // Honour <color=...> tags; false shows them as typed.
    bool richText = true;
    // The distance between baselines as a multiple of the font's line height.
    float lineSpacing = 1.0f;
    TextAlign align = TextAlign::Left;
    // Lines break at spaces to stay within this width; 0 or less: only at line breaks. A word
    // longer than the width keeps its line to itself and runs over.
    float wrapWidth = 0.0f;
    // Lines that do not fit this height are dropped (a line fits while its baseline does);
    // 0 or less: no limit.
    float maxHeight = 0.0f;
};

}  // namespace engine
