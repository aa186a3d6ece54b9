#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// How an image covers its rectangle.
enum class ImageType {
    Simple,  // the picture stretched over the rectangle
    Sliced,  // 9-slice: corners keep their size, edges and centre stretch (the manifest's "slice")
    Filled,  // a part of the picture, fillAmount of it, uncovered by fillMethod from fillOrigin
};

// How a Filled image uncovers its picture as fillAmount grows.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A UI picture: a sprite of the SpriteLibrary, or a plain colour when no sprite is set. (The
// in-memory pixel buffer of engine/render is engine::Image; this is the widget.)
class UiImage : public Graphic {
public:
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 the
    // side the sweep starts from: 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int kOriginLeft = 0;
    static constexpr int kOriginRight = 1;
    static constexpr int kOriginBottom = 0;
    static constexpr int kOriginTop = 1;
    static constexpr int kRadialBottom = 0;
    static constexpr int kRadialRight = 1;
    static constexpr int kRadialTop = 2;
    static constexpr int kRadialLeft = 3;

    // The picture; empty draws `color` as a plain rectangle.
    Sprite sprite;
    ImageType type = ImageType::Simple;
    // Simple and Filled: keep the sprite's aspect ratio, fitted in the rectangle at its pivot.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // The uncovered part of a Filled image, 0..1.
    float fillAmount = 1.0f;
    // Radial360: the sweep turns clockwise (else counter-clockwise).
    bool fillClockwise = true;
    // Above 0, a press hits only where the sprite's alpha (0..1) is at least this: a press on
    // a transparent pixel goes through to what lies below.
    float alphaHitTestMinimumThreshold = 0.0f;

    // The manifest sprite of that name (an empty handle, logged, when there is none).
    void SetSprite(const std::string& name);
    void SetSprite(const Sprite& s) { sprite = s; }
    // Shown instead of `sprite` while set (a selectable's sprite swap).
    void SetOverrideSprite(const Sprite& s) { overrideSprite_ = s; }
    // The sprite drawn now.
    const Sprite& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite; }
    // Sizes the rectangle to the sprite's size in canvas px.
    void SetNativeSize();

    void DrawGraphic(RenderContext& ctx, const UiDrawState& state) override;
    bool HitsLocalPoint(Vec2 local) override;

    const char* typeName() const override { return "UiImage"; }

private:
    // The part of the rectangle the picture covers (preserveAspect), own units, y up.
    Rect DrawRect(const Rect& r, Vec2 pivot) const;
    // The texture coordinate (0..1, v from the top) of a local point; false outside the picture.
    bool LocalToUv(Vec2 local, Vec2& uv);
    void AddQuad(Rect local, Rect uvTopDown, Color c);
    void BuildSliced(const Rect& r, Color c);
    void BuildFilled(const Rect& r, Color c);
    void BuildRadial(const Rect& r, Color c);

    Sprite overrideSprite_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
