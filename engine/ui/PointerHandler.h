#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by UI components that take the pointer (Button, Slider, InputField ...). The
// event system delivers to the first handler found on the pressed graphic's object or, going
// up, its ancestors (so a press on a button's label reaches the button).
//
// A press: OnPointerDown on the target; OnDrag while the pointer moves and is held; then
// OnPointerUp on the same target, followed by OnPointerClick when the release is over the
// same target.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    // Selection (keyboard focus, which input fields take): every frame while selected, after
    // the frame's input is in, and once when another target is pressed.
    virtual void OnUpdateSelected() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
