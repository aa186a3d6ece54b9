#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class GameObject;
class Transform;

// The rectangle of a UI object, laid out in its parent's rectangle.
//
// Two coordinate spaces, both in pixels of the 1080 x 1920 reference canvas:
// - Canvas space (layout, the Transform of UI objects): origin at the BOTTOM-left of the
//   canvas, y up, as designers know it from editors: anchor (0, 0) is a parent's bottom-left
//   corner, (1, 1) its top-right, and a positive anchoredPosition.y moves up.
// - Screen space (input, drawing, the driver's "space": "screen"): origin at the TOP-left,
//   y down, as engine::Input reports pointers and backends draw. screen = (x, 1920 - y).
//
// The layout writes the GameObject's Transform: its localPosition is the pivot relative to
// the parent's pivot (so Transform::position() of a UI object is its pivot in canvas space).
// localScale and localRotation of the Transform scale and turn the rectangle about its pivot,
// children included, so a panel tweened from scale 0 to 1 grows around its pivot. Moving the
// Transform (a position tween, SetParent) moves the rectangle: its anchoredPosition follows.
//
// A UI object's parent must be a UI object too; one without a RectTransform parent (the root
// of a Canvas) is laid out in the whole reference canvas.
class RectTransform : public Component {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    // Setting any of these lays the rectangle and its descendants out again at once, so their
    // Transforms are right straight away (a tween may start from them in the same frame).
    //
    // The corners of the anchor box, as fractions (0..1) of the parent's rectangle from its
    // bottom-left corner. Equal anchors pin a point; different ones stretch with the parent.
    // Default: both at the centre.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    // The point the rectangle scales and turns about, 0..1 of its own size from bottom-left.
    // Default: the centre.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    // The pivot's offset from the anchor box's point under the pivot, in canvas px (y up).
    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    // The size minus the anchor box's size, in canvas px (the size itself for pinned anchors).
    // Default: 100 x 100.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 sizeDelta);

    // A new active UI object (a GameObject with a RectTransform) under `parent`.
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);
    // The RectTransform of a UI object, added when it has none yet.
    static RectTransform& Of(GameObject& object);

    // Corner offsets from the anchor box's corners, in canvas px: offsetMin is the bottom-left
    // corner's offset from anchorMin, offsetMax the top-right's from anchorMax. Setting one
    // keeps the other corner where it is.
    Vec2 offsetMin() { return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_); }
    Vec2 offsetMax() { return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Fills the parent with these insets (anchors 0..1): left/bottom in `min`, right/top in `max`
    // given as the distances inwards (positive values shrink the rectangle).
    void SetStretch(Vec2 insetMin = {}, Vec2 insetMax = {});
    // Pins the rectangle at one anchor point with this size and offset.
    void SetPinned(Vec2 anchor, Vec2 size, Vec2 position = {});

    // --- Results (each brings the layout of this object and its ancestors up to date) ---

    // The rectangle's size in its own (unscaled) units.
    Vec2 size();
    // The rectangle relative to the pivot, in own units, y up: x, y are the bottom-left corner.
    Rect rect();
    // Own units to canvas space (scale and rotation of every ancestor included).
    UiMatrix localToCanvas();
    // A point of the rectangle's own units in screen space.
    Vec2 LocalToScreen(Vec2 local);
    // The screen point in own units; false when the rectangle is squashed flat (scale 0).
    bool ScreenToLocal(Vec2 screen, Vec2& local);
    bool ContainsScreenPoint(Vec2 screen);
    // Whether a point in own units lies in the rectangle (edges included).
    bool ContainsLocalPoint(Vec2 local);
    // Top-left, top-right, bottom-right, bottom-left on screen.
    void GetScreenCorners(Vec2 (&corners)[4]);
    // The smallest screen rectangle around the corners.
    Rect ScreenBounds();
    // The rectangle's centre on screen (what the driver's tap presses).
    Vec2 ScreenCenter();

    static Vec2 CanvasToScreen(Vec2 canvas) { return {canvas.x, kCanvasHeight - canvas.y}; }
    static Vec2 ScreenToCanvas(Vec2 screen) { return {screen.x, kCanvasHeight - screen.y}; }

    // An extra scale about the pivot that only the look uses (a pressed button shrinks a
    // little); it leaves the Transform and tweens of its scale alone.
    void SetVisualScale(float scale) { visualScale_ = scale; }
    float visualScale() const { return visualScale_; }

    // The parent's RectTransform, or null for a root (no parent, or a parent that is not UI).
    RectTransform* parentRect() const;
    // Lays this object out from its parent, which must be up to date (the canvas walks its
    // hierarchy top down with this).
    void LayoutFromParent();
    // Lays out this object's ancestors, itself and its descendants.
    void Relayout();

    const char* typeName() const override { return "RectTransform"; }

protected:
    void Awake() override;

private:
    void Refresh();
    void LayoutDescendants();
    void SyncTransform(Vec2 anchorReference, RectTransform* parent);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 size_{};
    UiMatrix toCanvas_{};
    Vec2 lastWritten_{};
    bool written_ = false;
    float visualScale_ = 1.0f;
};

}  // namespace engine
