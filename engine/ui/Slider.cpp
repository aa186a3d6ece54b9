/*
 * Keeps a number within a range, anchors the fill and handle to match it, and turns presses and
 * drags into new values. Changes go through Set, which clamps, re-anchors and then notifies; the
 * pointer handlers reach it through SetNormalizedValue. The range and direction are plain public
 * fields, so value() clamps again on each read and LateUpdate re-anchors to pick up their changes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamped(float v) const {
    // Sorted first because std::clamp requires lo <= hi, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return Clamped(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    // Compared with the stored value, so setting the same value again re-anchors but does not
    // notify.
    const bool changed = next != value_;
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for a range that runs down: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool reversed = IsReversed(direction);
    const float n = normalizedValue();
    auto along = [axis](float at) { return axis == 0 ? Vec2{at, 1.0f} : Vec2{1.0f, at}; };
    auto across = [axis](float at) { return axis == 0 ? Vec2{at, 0.0f} : Vec2{0.0f, at}; };
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.3, left to right spans (0, 0) to (0.3, 1) and right to left (0.7, 0) to (1, 1).
        const Vec2 min = across(reversed ? 1.0f - n : 0.0f), max = along(reversed ? 1.0f : n);
        if (fill->anchorMin() != min || fill->anchorMax() != max) fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - n : n;
        const Vec2 min = across(at), max = along(at);
        if (handle->anchorMin() != min || handle->anchorMax() != max) handle->SetAnchors(min, max);
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

RectTransform& Slider::DragArea() {
    if (RectTransform* handle = handleRect.get(); handle && handle->parentRect())
        return *handle->parentRect();
    if (RectTransform* fill = fillRect.get(); fill && fill->parentRect())
        return *fill->parentRect();
    return RectTransform::Of(gameObject());
}

bool Slider::PointerFraction(Vec2 screen, float& fraction) {
    RectTransform& area = DragArea();
    Vec2 local;
    if (!area.ScreenToLocal(screen, local)) return false;
    const Rect r = area.rect();
    const int axis = AxisOf(direction);
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return false;
    // Measured from the rectangle's own edge and left unclamped: x -100, width 200 and a local x
    // of -50 give 0.25, or 0.75 when reversed.
    fraction = ((axis == 0 ? local.x - r.x : local.y - r.y)) / length;
    if (IsReversed(direction)) fraction = 1.0f - fraction;
    return true;
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    // Grabbing the handle keeps its distance to the pointer: at value 0.5, a press at 0.53 stores
    // -0.03, so a drag to 0.63 gives 0.6. A press elsewhere leaves 0 and the value jumps to the
    // pointer.
    grabOffset_ = 0.0f;
    float at = 0.0f;
    if (RectTransform* handle = handleRect.get(); handle &&
                                                  handle->ContainsScreenPoint(event.position) &&
                                                  PointerFraction(event.position, at))
        grabOffset_ = normalizedValue() - at;
    OnDrag(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (!IsInteractable()) return;
    float at = 0.0f;
    if (PointerFraction(event.position, at))
        SetNormalizedValue(std::clamp(at + grabOffset_, 0.0f, 1.0f));
}

}  // namespace engine
