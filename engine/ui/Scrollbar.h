#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A handle of `size` (0..1 of the bar) at `value` (0..1 of the free travel), anchored within
// its parent. A loading bar sets its size from 0 to 1 and leaves the value at 0. Dragging on
// the bar moves the value.
class Scrollbar : public Selectable {
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Runs with the new value whenever SetValue (or a drag) changes it.
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    float size() const { return size_; }
    void SetSize(float size);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

    void UpdateVisuals();

    const char* typeName() const override { return "Scrollbar"; }

protected:
    void LateUpdate() override;

private:
    float value_ = 0.0f;
    float size_ = 0.2f;
};

}  // namespace engine
