/*
 * Computes where each UI rectangle lies and keeps its Transform in step. A setter first calls
 * Refresh, which lays out the ancestor chain and this object, then stores its value and calls
 * Relayout to carry the change down. LayoutFromParent does the arithmetic from the parent's cached
 * size_, pivot_ and toCanvas_, so parents must come before children. SyncTransform runs inside it
 * and exchanges positions with the Transform in both directions. The query methods refresh first,
 * then read the cached results or map them between own units, canvas space and screen space.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Rects in own units are y up: y is the bottom edge, y + height the top.
float TopOf(const Rect& r) {
    return r.y + r.height;
}

}  // namespace

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform* rect = object->AddComponent<RectTransform>();
    rect->Relayout();
    return rect;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    RectTransform* rect = object.AddComponent<RectTransform>();
    rect->Relayout();
    return *rect;
}

void RectTransform::Awake() {
    Relayout();
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    Refresh();  // a Transform moved since the last layout keeps its place
    anchorMin_ = anchor;
    Relayout();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    Refresh();
    anchorMax_ = anchor;
    Relayout();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

// The anchored position is kept, so the rectangle itself shifts: with pinned anchors, size 100 and
// pivot 0.5 the left edge is 50 left of the anchor, and with pivot 0 it is on it.
void RectTransform::SetPivot(Vec2 pivot) {
    Refresh();
    pivot_ = pivot;
    Relayout();
}

Vec2 RectTransform::anchoredPosition() {
    Refresh();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Refresh();
    anchoredPosition_ = position;
    Relayout();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    Refresh();
    sizeDelta_ = sizeDelta;
    Relayout();
}

// Moving one corner changes both size and pivot position, so both are adjusted. With pivot 0.5,
// size delta 100 and position 0, going from -50 to -70 gives offset -20, size delta 120 and
// position -10; the other corner stays at -10 + 60 = 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2::Scale(offset, Vec2{1, 1} - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
    Relayout();
}

void RectTransform::SetStretch(Vec2 insetMin, Vec2 insetMax) {
    Refresh();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    // Insets of 10 and 30 with pivot 0.5 give a size delta of -40 and a position of 5 - 15 = -10.
    // In a parent 200 wide the rectangle then spans 10 to 170.
    sizeDelta_ = -(insetMin + insetMax);
    anchoredPosition_ = Vec2::Scale(insetMin, Vec2{1, 1} - pivot_) - Vec2::Scale(insetMax, pivot_);
    Relayout();
}

void RectTransform::SetPinned(Vec2 anchor, Vec2 size, Vec2 position) {
    Refresh();
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    Relayout();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Refresh() {
    if (RectTransform* parent = parentRect()) parent->Refresh();
    LayoutFromParent();
}

void RectTransform::Relayout() {
    Refresh();
    LayoutDescendants();
}

// A child without a RectTransform ends the walk on its branch; nothing below it is visited.
void RectTransform::LayoutDescendants() {
    for (Transform* child : transform().children()) {
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) {
            rect->LayoutFromParent();
            rect->LayoutDescendants();
        }
    }
}

void RectTransform::LayoutFromParent() {
    RectTransform* parent = parentRect();
    Vec2 parentSize{kCanvasWidth, kCanvasHeight};
    Vec2 parentMin{};
    UiMatrix parentToCanvas{};
    if (parent) {
        parentSize = parent->size_;
        parentMin = -Vec2::Scale(parent->pivot_, parentSize);
        parentToCanvas = parent->toCanvas_;
    }
    // Coordinates here are relative to the parent's pivot. For a parent 200 wide with pivot 0.5,
    // parentMin is -100; anchors 0.25 and 0.75 give a box from -50 to 50, and a size delta of 10
    // makes the size 110.
    Vec2 boxMin = parentMin + Vec2::Scale(anchorMin_, parentSize);
    Vec2 boxMax = parentMin + Vec2::Scale(anchorMax_, parentSize);
    size_ = boxMax - boxMin + sizeDelta_;
    Vec2 reference = boxMin + Vec2::Scale(boxMax - boxMin, pivot_);
    SyncTransform(reference, parent);

    // The same choice of world or local position as in SyncTransform, which must run first because
    // it writes the position read here. visualScale_ enters only the matrix, so children inherit
    // it through toCanvas_ while the Transform's scale is untouched.
    const Transform& t = transform();
    Vec2 local = parent || !t.parent() ? t.localPosition() : t.position();
    toCanvas_ =
        parentToCanvas * UiMatrix::TRS(local, t.localRotation(), t.localScale() * visualScale_);
}

// The Transform is the rectangle's position too: whoever moved it since the last layout (a
// tween, SetParent) moved the rectangle, and the anchored position takes that over.
void RectTransform::SyncTransform(Vec2 anchorReference, RectTransform* parent) {
    Transform& t = transform();
    // A root under a non-UI object is placed in canvas space whatever that object's transform.
    const bool worldPlaced = !parent && t.parent();
    Vec2 current = worldPlaced ? t.position() : t.localPosition();
    // Must come before the write below, which would erase an outside move. With the reference at
    // 10 and a Transform moved to 20, the anchored position becomes 10. If only the parent's
    // layout changed, current still equals lastWritten_ and the anchored position is kept. On the
    // first layout nothing was written yet, so the stored position wins.
    if (written_ && current != lastWritten_) anchoredPosition_ = current - anchorReference;
    Vec2 wanted = anchorReference + anchoredPosition_;
    if (worldPlaced) {
        t.SetPosition(wanted);
        // Read back because the conversion through the parent can round; comparing with the
        // unrounded value could look like a move on the next layout.
        wanted = t.position();
    } else {
        t.SetLocalPosition(wanted);
    }
    lastWritten_ = wanted;
    written_ = true;
}

Vec2 RectTransform::size() {
    Refresh();
    return size_;
}

Rect RectTransform::rect() {
    Refresh();
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

UiMatrix RectTransform::localToCanvas() {
    Refresh();
    return toCanvas_;
}

Vec2 RectTransform::LocalToScreen(Vec2 local) {
    return CanvasToScreen(localToCanvas().Apply(local));
}

// On failure `local` is left unwritten, so callers must test the result before using it.
bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) {
    UiMatrix inverse;
    if (!localToCanvas().Inverse(inverse)) return false;
    local = inverse.Apply(ScreenToCanvas(screen));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    Vec2 local;
    return ScreenToLocal(screen, local) && ContainsLocalPoint(local);
}

bool RectTransform::ContainsLocalPoint(Vec2 local) {
    Rect r = rect();
    return local.x >= r.x && local.x <= r.right() && local.y >= r.y && local.y <= TopOf(r);
}

void RectTransform::GetScreenCorners(Vec2 (&corners)[4]) {
    Rect r = rect();
    // rect() above has just refreshed the layout, so toCanvas_ can be read directly.
    const UiMatrix m = toCanvas_;
    corners[0] = CanvasToScreen(m.Apply({r.x, TopOf(r)}));
    corners[1] = CanvasToScreen(m.Apply({r.right(), TopOf(r)}));
    corners[2] = CanvasToScreen(m.Apply({r.right(), r.y}));
    corners[3] = CanvasToScreen(m.Apply({r.x, r.y}));
}

Rect RectTransform::ScreenBounds() {
    Vec2 c[4];
    GetScreenCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 RectTransform::ScreenCenter() {
    Rect r = rect();
    return CanvasToScreen(toCanvas_.Apply(r.center()));
}

}  // namespace engine
