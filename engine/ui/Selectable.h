#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/SpriteState.h"

namespace engine {

class Graphic;

// How a selectable shows that it is pressed or disabled.
enum class Transition {
    None,
    ColorTint,   // tints the target graphic with `colors`
    SpriteSwap,  // shows the sprites of `spriteState` on the target image
};

// Base of the widgets that take the pointer (Button, Slider, Scrollbar, InputField): the
// interactable flag and the normal / pressed / disabled looks.
class Selectable : public Component, public PointerHandler {
public:
    // False: presses do nothing and the widget draws disabled. Enclosing CanvasGroups with
    // interactable false have the same effect.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The graphic the looks apply to; empty means the graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;
    // The size of the widget (and its children) while pressed, as a scale of its own; 1 for
    // none. A look only: the Transform's scale (and tweens of it) are not touched.
    float pressedScale = 1.0f;

    // interactable, active and enabled, and no enclosing group forbids it.
    bool IsInteractable() const;
    // A press that began on it while it was interactable is held.
    bool isPressed() const { return pressed_; }
    Graphic* target() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Applies the look of the current state to the target graphic.
    void RefreshLook();
    // The last press began while interactable and has not been clicked yet.
    bool clickArmed_ = false;

private:
    bool pressed_ = false;
};

}  // namespace engine
