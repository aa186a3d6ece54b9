/*
 * Turns a graphic's vertices from the rectangle's own units into screen positions and queues them
 * with the clip from the UiDrawState. Submit can also snap to whole output pixels and put outline
 * copies underneath; SubmitPlain does neither. Both overwrite the caller's vertices, so an array
 * has to be rebuilt before it is submitted again.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

Color Graphic::VertexColor(const UiDrawState& state) const {
    return {color.r * transitionTint_.r, color.g * transitionTint_.g, color.b * transitionTint_.b,
            color.a * transitionTint_.a * state.alpha};
}

void Graphic::Submit(RenderContext& ctx, const UiDrawState& state, TextureId texture,
                     std::vector<Vertex>& vertices, std::span<const int> indices,
                     TextureId outlineTexture, bool snapToPixels) {
    if (vertices.empty()) return;
    const UiMatrix toCanvas = rectTransform().localToCanvas();
    for (Vertex& v : vertices)
        v.position = RectTransform::CanvasToScreen(toCanvas.Apply(v.position));
    if (snapToPixels && toCanvas.IsAxisAligned()) {
        const float scale = ctx.pixelScale();
        // One shift for the whole mesh keeps its shape. At pixelScale 0.5 a first vertex at x 101
        // lands on 50.5, rounds to 51 and moves everything by 0.5 / 0.5 = 1 unit.
        const Vec2 p = vertices.front().position * scale;
        const Vec2 shift = Vec2{std::round(p.x) - p.x, std::round(p.y) - p.y} / scale;
        for (Vertex& v : vertices)
            v.position += shift;
    }

    Outline* outline = gameObject().GetComponent<Outline>();
    if (outline && outline->enabled()) {
        const Vec2 d = outline->effectDistance;
        const Vec2 shifts[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (const Vec2& s : shifts) {
            const Vec2 canvasShift = toCanvas.ApplyVector(s);
            // Canvas y runs up and screen y down, so the vector's y is negated.
            const Vec2 screenShift{canvasShift.x, -canvasShift.y};
            scratch_ = vertices;
            for (Vertex& v : scratch_) {
                // Vertex alpha from VertexColor already holds the groups' fade; in the other case
                // state.alpha brings it in, so the outline fades with its panel either way.
                float a =
                    outline->effectColor.a * (outline->useGraphicAlpha ? v.color.a : state.alpha);
                v.color = outline->effectColor.WithAlpha(a);
                v.position += screenShift;
            }
            ctx.SubmitCanvas(outlineTexture, scratch_, indices, BlendMode::Alpha, state.clip);
        }
    }
    ctx.SubmitCanvas(texture, vertices, indices, BlendMode::Alpha, state.clip);
}

void Graphic::SubmitPlain(RenderContext& ctx, const UiDrawState& state, TextureId texture,
                          std::vector<Vertex>& vertices, std::span<const int> indices) {
    const UiMatrix toCanvas = rectTransform().localToCanvas();
    for (Vertex& v : vertices)
        v.position = RectTransform::CanvasToScreen(toCanvas.Apply(v.position));
    ctx.SubmitCanvas(texture, vertices, indices, BlendMode::Alpha, state.clip);
}

}  // namespace engine
