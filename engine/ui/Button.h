#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: a click (a release over the button after a press that began on it while it
// was interactable) runs the handlers of onClick in order.
class Button : public Selectable {
public:
    Button() { pressedScale = 0.95f; }

    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;

    const char* typeName() const override { return "Button"; }
};

}  // namespace engine
