/*
 * Sets the box collider of a native advert's widgets to their drawn size. FitCollider only starts
 * a coroutine; FitAtEndOfFrame then waits, gathers the widgets and passes them to Fit, so the
 * colliders change later than the call.
 */
#include "kit/AdNativeObject.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Kestrin {
namespace {

// Sizes the box collider on `object`, if it has one, to the object's rectangle.
void Fit(engine::GameObject* object) {
    if (!object) return;
    auto* collider = object->GetComponent<engine::BoxCollider2D>();
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!collider || !rect) return;
    const engine::Rect drawn = rect->rect();
    collider->SetSize({drawn.width, drawn.height});
}

}  // namespace

void AdNativeObject::Awake() {
    rectTransform.reset(gameObject().GetComponent<engine::RectTransform>());
}

void AdNativeObject::FitCollider() {
    StartCoroutine(FitAtEndOfFrame());
}

engine::Routine AdNativeObject::FitAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    std::vector<engine::GameObject*> widgets;
    // An unassigned widget goes in as null, which Fit skips, so a layout may leave out, say, the
    // price or the store.
    for (engine::UiImage* image : {adIcon.get(), adChoice.get(), adBG.get()})
        widgets.push_back(image ? &image->gameObject() : nullptr);
    for (engine::Text* text : {callToAction.get(), advertiser.get(), headLine.get(), body.get(),
                               price.get(), store.get()})
        widgets.push_back(text ? &text->gameObject() : nullptr);
    for (engine::GameObject* widget : widgets)
        Fit(widget);
    // The background is among its parent's children and is fitted a second time, with the same
    // result. This pass reaches siblings that have no field here.
    if (engine::UiImage* background = adBG.get()) {
        if (engine::Transform* parent = background->transform().parent()) {
            for (engine::Transform* child : parent->children())
                Fit(&child->gameObject());
        }
    }
}

}  // namespace Kestrin
