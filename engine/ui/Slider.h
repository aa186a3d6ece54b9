#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue shown by a fill and a handle: the fill's rectangle is
// anchored from the start of its parent to the value, the handle's at the value (the other
// axis stretched). Dragging on the slider sets the value; a non-interactable slider is moved
// by code only (the multiplier needle).
class Slider : public Selectable {
public:
    // Stretched from the start to the value within its parent.
    Ref<RectTransform> fillRect;
    // Anchored at the value within its parent, which is the area a press is measured in.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // The value is rounded to whole numbers.
    bool wholeNumbers = false;
    // Runs with the new value whenever SetValue (or a drag) changes it.
    UiEvent<float> onValueChanged;

    float value() const;
    // Clamped to [minValue, maxValue] (and rounded with wholeNumbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

    // Re-anchors the fill and the handle to the value.
    void UpdateVisuals();

    const char* typeName() const override { return "Slider"; }

protected:
    void LateUpdate() override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    // The pointer's place along the axis, 0..1 of the area; false when it cannot be worked out.
    bool PointerFraction(Vec2 screen, float& fraction);
    RectTransform& DragArea();

    float value_ = 0.0f;
    // Where in the handle the press took it, so that grabbing it does not make it jump.
    float grabOffset_ = 0.0f;
};

}  // namespace engine
