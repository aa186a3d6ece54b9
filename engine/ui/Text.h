#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/TextSettings.h"

namespace engine {

// Where a text block sits in its rectangle (and how its lines align).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// Wrap: lines break to stay inside the rectangle's width. Overflow: only at line breaks.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines below the rectangle are not shown. Overflow: they are (a RectMask may clip).
enum class VerticalWrapMode { Truncate, Overflow };

// A UI text: Noto fonts shaped with HarfBuzz (Devanagari runs in Noto Sans Devanagari),
// colour tags, wrapping, alignment and best fit. It is rasterised at the output pixel scale
// and kept until what it shows changes (the text, its size or fonts, the rectangle's size, the
// colour's RGB); alpha, CanvasGroup fades and transition tints do not re-rasterise.
// An Outline on the object draws the glyph shapes in its colour behind the text.
class Text : public Graphic {
public:
    Text() { color = Color::Hex(0x323232); }

    std::string text;
    // The em size in canvas px.
    float fontSize = 40.0f;
    TextFont font = TextFont::Sans;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks (or grows) the font to the largest whole size in [min, max] canvas px at which
    // the text fits the rectangle; max 0 means fontSize.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 0.0f;
    // Distance between baselines as a multiple of the line height.
    float lineSpacing = 1.0f;
    // Honour colour tags (see RichText); false shows them as typed.
    bool supportRichText = true;
    // A bar after the last character (an input field's caret).
    bool caretVisible = false;
    Color caretColor = Color::Hex(0x323232);
    float caretWidth = 3.0f;  // canvas px

    // The font size drawn with (best fit applied), canvas px; measured at pixel scale 1.
    float shownFontSize();
    // The size of the text unwrapped, canvas px.
    Vec2 preferredSize();

    void DrawGraphic(RenderContext& ctx, const UiDrawState& state) override;

    const char* typeName() const override { return "Text"; }

private:
    struct Key {
        std::string text;
        float fontSize, minSize, maxSize, lineSpacing, scale;
        Vec2 rectSize;
        Color rgb;
        TextFont font;
        FontStyle style;
        TextAnchor alignment;
        HorizontalWrapMode wrap;
        VerticalWrapMode vertical;
        bool bestFit, rich, mask;
        bool operator==(const Key&) const = default;
    };
    TextSettings SettingsAt(float canvasFontSize, float scale, Vec2 rectSize) const;
    float FitFontSize(float scale, Vec2 rectSize) const;
    void Rebuild(RenderContext& ctx, const Key& key);
    void DrawCaret(RenderContext& ctx, const UiDrawState& state, Vec2 topLeft, float height);

    Key key_{};
    bool built_ = false;
    TextRaster raster_;
    float builtFontSize_ = 0.0f;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
