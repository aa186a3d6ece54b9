#pragma once

#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Vertex.h"
#include "engine/ui/UiDrawState.h"

namespace engine {

class RectTransform;
struct RenderContext;

// Base of the UI components that draw (UiImage, Text). A Canvas draws the graphics of its
// hierarchy in order (parents before children, earlier siblings first) and hit-tests them in
// the reverse order. Graphics are not Renderers: only the canvas is, so the order of a UI
// hierarchy is its own.
class Graphic : public Component {
public:
    // The colour: multiplies the picture (or the text's colour); its alpha is the graphic's.
    Color color = Color::White();
    // Takes presses. A graphic with raycastTarget false is never hit, even when visible; one
    // that is true blocks presses even when fully transparent (an input cover).
    bool raycastTarget = true;

    // The object's RectTransform (added when missing).
    RectTransform& rectTransform();

    // The colour a selectable's transition multiplies in (pressed, disabled); not the colour.
    void SetTransitionTint(Color tint) { transitionTint_ = tint; }
    Color transitionTint() const { return transitionTint_; }

    // Called by the canvas: queue this graphic's geometry for the frame.
    virtual void DrawGraphic(RenderContext& ctx, const UiDrawState& state) = 0;
    // Whether a press at this point of the rectangle (own units, y up) hits; the point is
    // known to be inside the rectangle. Images refuse transparent pixels here.
    virtual bool HitsLocalPoint(Vec2 /*local*/) { return true; }

protected:
    // The colour every vertex gets: colour x transition tint, alpha x the groups' alpha.
    Color VertexColor(const UiDrawState& state) const;
    // Takes vertices in own units (y up), moves them to the screen and queues them, clipped.
    // With an enabled Outline on the object, four shifted copies in its colour go first,
    // textured by `outlineTexture`. `snapToPixels` lines the first vertex up with the output
    // pixel grid when the rectangle is not turned, so 1:1 text rasters stay crisp.
    void Submit(RenderContext& ctx, const UiDrawState& state, TextureId texture,
                std::vector<Vertex>& vertices, std::span<const int> indices,
                TextureId outlineTexture, bool snapToPixels = false);
    // Moves vertices in own units to the screen and queues them as they are (no outline).
    void SubmitPlain(RenderContext& ctx, const UiDrawState& state, TextureId texture,
                     std::vector<Vertex>& vertices, std::span<const int> indices);

private:
    Color transitionTint_ = Color::White();
    std::vector<Vertex> scratch_;
};

}  // namespace engine
