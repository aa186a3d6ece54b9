/*
 * Maps a value and a handle size to the handle's anchors, and a pointer position back to a value.
 * Every change of state ends in UpdateVisuals, which LateUpdate also repeats each frame to pick up
 * changes to the public fields.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Invoked last, so listeners find the value stored and the handle already placed.
    if (changed) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int axis = AxisOf(direction);
    // Value 0.25 with size 0.2 gives 0.2 to 0.4; reversed, it becomes 0.6 to 0.8.
    float start = value_ * (1.0f - size_);
    float end = start + size_;
    if (IsReversed(direction)) {
        start = 1.0f - end;
        end = start + size_;
    }
    const Vec2 min = axis == 0 ? Vec2{start, 0.0f} : Vec2{0.0f, start};
    const Vec2 max = axis == 0 ? Vec2{end, 1.0f} : Vec2{1.0f, end};
    // SetAnchors lays out the whole subtree, so unchanged anchors are skipped.
    if (handle->anchorMin() != min || handle->anchorMax() != max) handle->SetAnchors(min, max);
}

void Scrollbar::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Scrollbar::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    OnDrag(event);
}

// The handle's centre follows the pointer.
void Scrollbar::OnDrag(const PointerEventData& event) {
    if (!IsInteractable()) return;
    RectTransform* handle = handleRect.get();
    RectTransform* area = handle ? handle->parentRect() : nullptr;
    if (!area) area = &RectTransform::Of(gameObject());
    Vec2 local;
    if (!area->ScreenToLocal(event.position, local)) return;
    const Rect r = area->rect();
    const int axis = AxisOf(direction);
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f || size_ >= 1.0f) return;
    float at = (axis == 0 ? local.x - r.x : local.y - r.y) / length;
    if (IsReversed(direction)) at = 1.0f - at;
    // Inverts UpdateVisuals: at 0.5 with size 0.2 gives 0.4 / 0.8 = 0.5. Positions near the ends
    // fall outside 0..1 and SetValue clamps them.
    SetValue((at - size_ * 0.5f) / (1.0f - size_));
}

}  // namespace engine
