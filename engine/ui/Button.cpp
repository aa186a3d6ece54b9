/*
 * Turns a click into onClick, using up clickArmed_ even when not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    const bool armed = clickArmed_;
    clickArmed_ = false;
    if (armed && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
