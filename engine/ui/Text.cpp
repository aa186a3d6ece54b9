/*
 * Draws a text as one textured quad from a cached raster and works out its font size when best fit
 * is on. DrawGraphic packs what affects the raster into a Key and calls Rebuild when it differs
 * from the last one; alpha and tint stay out of the Key and go into the vertices. Layout runs in
 * output pixels, so sizes are multiplied by the pixel scale on the way in and divided by it when
 * the quad is placed.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

// Relies on TextAnchor listing its values row by row: MiddleRight is 5, so its column is 5 % 3 = 2
// and its row 5 / 3 = 1. SettingsAt casts the column to TextAlign, which must keep the order Left,
// Center, Right.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

TextSettings Text::SettingsAt(float canvasFontSize, float scale, Vec2 rectSize) const {
    TextSettings s;
    s.pixelSize = canvasFontSize * scale;
    s.font = font;
    s.style = fontStyle;
    // Opaque here because the alpha is applied at draw time; baking it in would apply it twice.
    s.color = color.WithAlpha(1.0f);
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    s.align = static_cast<TextAlign>(Column(alignment));
    s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? rectSize.x * scale : 0.0f;
    s.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? rectSize.y * scale : 0.0f;
    return s;
}

float Text::FitFontSize(float scale, Vec2 rectSize) const {
    if (!resizeTextForBestFit) return fontSize;
    const float largest = resizeTextMaxSize > 0.0f ? resizeTextMaxSize : fontSize;
    // With min 10, max 0 and fontSize 40 the search covers 10 to 40; a minimum above the largest
    // size is lowered to it.
    int lo = std::max(1, static_cast<int>(std::ceil(std::min(resizeTextMinSize, largest))));
    int hi = std::max(lo, static_cast<int>(std::floor(largest)));
    auto fits = [&](int size) {
        TextSettings s = SettingsAt(static_cast<float>(size), scale, rectSize);
        // No height limit while measuring, or dropped lines would make a text that is too tall
        // seem to fit.
        s.maxHeight = 0.0f;
        TextMetrics m = TextRasterizer::Measure(text, s);
        return m.height <= rectSize.y * scale + 0.5f && m.width <= rectSize.x * scale + 0.5f;
    };
    if (!fits(lo)) return static_cast<float>(lo);
    while (lo < hi) {  // the largest size that fits
        // Rounded up so that the range shrinks each time: with lo 10 and hi 11, rounding down
        // would test 10 forever.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(lo);
}

float Text::shownFontSize() {
    return FitFontSize(1.0f, rectTransform().size());
}

Vec2 Text::preferredSize() {
    TextSettings s = SettingsAt(fontSize, 1.0f, {});
    s.wrapWidth = 0.0f;
    s.maxHeight = 0.0f;
    TextMetrics m = TextRasterizer::Measure(text, s);
    return {m.width, m.height};
}

void Text::Rebuild(RenderContext& ctx, const Key& key) {
    // The old rasters' textures go now rather than after they idle out of the cache.
    if (raster_.color) ctx.backend.ForgetImage(raster_.color->id());
    if (raster_.mask) ctx.backend.ForgetImage(raster_.mask->id());
    builtFontSize_ = FitFontSize(key.scale, key.rectSize);
    raster_ =
        TextRasterizer::Render(text, SettingsAt(builtFontSize_, key.scale, key.rectSize), key.mask);
}

void Text::DrawGraphic(RenderContext& ctx, const UiDrawState& state) {
    const Rect r = rectTransform().rect();
    const float scale = ctx.pixelScale();
    if (scale <= 0.0f) return;
    Outline* outline = gameObject().GetComponent<Outline>();
    const bool mask = outline && outline->enabled();
    Key key{text,
            fontSize,
            resizeTextMinSize,
            resizeTextMaxSize,
            lineSpacing,
            scale,
            {r.width, r.height},
            color.WithAlpha(1.0f),
            font,
            fontStyle,
            alignment,
            horizontalOverflow,
            verticalOverflow,
            resizeTextForBestFit,
            supportRichText,
            mask};
    if (!built_ || !(key == key_)) {
        Rebuild(ctx, key);
        key_ = std::move(key);
        built_ = true;
    }

    const TextMetrics& m = raster_.metrics;
    const float inv = 1.0f / scale;
    const float contentW = m.width * inv;
    // An empty text has no lines and height 0; one line height stands in so that the alignment can
    // still place a caret.
    const float contentH = (m.lineCount > 0 ? m.height : m.lineHeight) * inv;
    const int column = Column(alignment), row = Row(alignment);
    const float x0 = column == 0   ? r.x
                     : column == 1 ? r.x + (r.width - contentW) * 0.5f
                                   : r.right() - contentW;
    // y grows upwards, so this is the block's top edge: in a rectangle from 0 to 100 with content
    // 40 high, upper gives 100, middle 70 and lower 40.
    const float topY = row == 0   ? r.y + r.height
                       : row == 1 ? r.y + r.height * 0.5f + contentH * 0.5f
                                  : r.y + contentH;

    const Color tint = transitionTint();
    const float alpha = color.a * tint.a * state.alpha;
    if (raster_.color && alpha > 0.0f) {
        // The raster exceeds the text block by the padding on each side, so the quad starts that
        // far up and left to keep the glyphs in place.
        const float pad = raster_.padding * inv;
        const float w = raster_.color->width() * inv, h = raster_.color->height() * inv;
        const float left = x0 - pad, top = topY + pad;
        // The glyphs already carry their colours, so the vertices bring just the tint and the
        // combined alpha.
        const Color c{tint.r, tint.g, tint.b, alpha};
        vertices_ = {{{left, top}, c, {0, 0}},
                     {{left + w, top}, c, {1, 0}},
                     {{left + w, top - h}, c, {1, 1}},
                     {{left, top - h}, c, {0, 1}}};
        TextureId texture = ctx.ImageTexture(*raster_.color);
        TextureId shapes = raster_.mask ? ctx.ImageTexture(*raster_.mask) : kNoTexture;
        Submit(ctx, state, texture, vertices_, kQuad, shapes, true);
    }
    if (caretVisible)
        DrawCaret(ctx, state, {x0 + m.caret.x * inv, topY - m.caret.y * inv}, m.lineHeight * inv);
}

void Text::DrawCaret(RenderContext& ctx, const UiDrawState& state, Vec2 topLeft, float height) {
    const Color c = caretColor.WithAlpha(caretColor.a * state.alpha);
    // Cut by a tenth at both ends, the bar covers 80% of the line height.
    const float w = caretWidth, inset = height * 0.1f;
    vertices_ = {{{topLeft.x, topLeft.y - inset}, c, {}},
                 {{topLeft.x + w, topLeft.y - inset}, c, {}},
                 {{topLeft.x + w, topLeft.y - height + inset}, c, {}},
                 {{topLeft.x, topLeft.y - height + inset}, c, {}}};
    SubmitPlain(ctx, state, kNoTexture, vertices_, kQuad);
}

}  // namespace engine
