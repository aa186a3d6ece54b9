/*
 * Tracks whether a control is pressed and usable, and derives its look from that. The pointer
 * handlers only change flags and then call RefreshLook, which recomputes tint, sprite and scale
 * from scratch, so repeating it every frame is harmless.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

Color Scaled(Color c, float multiplier) {
    return {c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a};
}

}  // namespace

// One enabled group with interactable off, on this object or any ancestor, is enough to block it;
// groups further in cannot lift that.
bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        auto* group = t->gameObject().GetComponent<CanvasGroup>();
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = clickArmed_ = IsInteractable();
    RefreshLook();
}

// clickArmed_ is left alone because OnPointerClick arrives after this call.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Selectable::OnEnable() {
    RefreshLook();
}

// Restores the neutral look directly, since RefreshLook would pick the disabled look for an
// inactive component.
void Selectable::OnDisable() {
    pressed_ = clickArmed_ = false;
    if (Graphic* g = target()) {
        g->SetTransitionTint(Color::White());
        if (auto* image = dynamic_cast<UiImage*>(g)) image->SetOverrideSprite({});
    }
    if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->SetVisualScale(1.0f);
}

// Every frame: `interactable` and the groups are plain fields anyone may change.
void Selectable::LateUpdate() {
    RefreshLook();
}

void Selectable::RefreshLook() {
    const bool usable = IsInteractable();
    // pressed_ is not cleared when the control becomes unusable mid-press, so the pressed look
    // returns if it becomes usable again before the release.
    const bool down = pressed_ && usable;
    if (Graphic* g = target()) {
        if (transition == Transition::ColorTint) {
            Color tint = !usable ? colors.disabledColor
                         : down  ? colors.pressedColor
                                 : colors.normalColor;
            g->SetTransitionTint(Scaled(tint, colors.colorMultiplier));
        }
        if (auto* image = dynamic_cast<UiImage*>(g);
            image && transition == Transition::SpriteSwap) {
            // The empty sprite in the normal state removes the override, as OnDisable does.
            image->SetOverrideSprite(!usable ? spriteState.disabledSprite
                                     : down  ? spriteState.pressedSprite
                                             : Sprite{});
        }
    }
    // Applies under every transition, and to this object's own rectangle even when targetGraphic
    // sits elsewhere.
    if (auto* rect = gameObject().GetComponent<RectTransform>())
        rect->SetVisualScale(down ? pressedScale : 1.0f);
}

}  // namespace engine
