/*
 * Turns the pointer's state in each frame into calls on one PointerHandler, chosen at the press
 * and kept until the release. PollEvents drives it: Press hit-tests and stores the handler, Drag
 * reports moves to it, and Release clears it before sending the up and perhaps the click. Raycast
 * and HandlerFor do the choosing, and TapTargetOf uses the same two, so its answer follows the
 * same path as a real press.
 */
#include "engine/ui/UiEventSystem.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

PointerHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

UiEventSystem* UiEventSystem::instance_ = nullptr;

UiEventSystem::UiEventSystem() {
    assert(instance_ == nullptr && "one UiEventSystem at a time");
    instance_ = this;
}

UiEventSystem::~UiEventSystem() {
    // registeredWith_ is only compared here, not followed. If another InputState has been
    // installed since, its handler is left alone.
    if (registeredWith_ && Input::Installed() == registeredWith_)
        Input::SetPointerOverUiHandler({});
    if (instance_ == this) instance_ = nullptr;
}

UiEventSystem* UiEventSystem::Instance() {
    return instance_;
}

Graphic* UiEventSystem::Raycast(Vec2 screen) {
    if (!Engine::TryGet()) return nullptr;
    for (Canvas* canvas : Canvas::ActiveCanvasesTopFirst()) {
        if (Graphic* hit = canvas->Raycast(screen)) return hit;
    }
    return nullptr;
}

Component* UiEventSystem::HandlerFor(Graphic* graphic) {
    if (!graphic) return nullptr;
    // Nearest object first, so a handler on a child wins over one on its parent. A disabled
    // handler is passed over and the climb goes on.
    for (Transform* t = &graphic->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (AsHandler(c.get()) && c->isActiveAndEnabled()) return c.get();
        }
    }
    return nullptr;
}

void UiEventSystem::PollEvents() {
    InputState* state = Input::Installed();
    if (!state) return;
    if (state != registeredWith_) {
        state->SetPointerOverUiHandler([](Vec2 p) { return IsPointerOverUi(p); });
        registeredWith_ = state;
    }
    const bool down = state->GetPointerDown();
    const bool up = state->GetPointerUp();
    const bool held = state->GetPointer();
    const Vec2 position = state->pointerPosition();

    // A release and a new press may come in one frame: the old press ends first. A press and
    // its release in one frame make a whole click.
    if (pressActive_ && up) {
        Release(position);
    } else if (pressActive_ && held && position != lastPosition_) {
        Drag(position);
    }
    if (down) {
        Press(position);
        // Down without held means the pointer is already up again, so the press must end now;
        // otherwise pressActive_ would stay set with its release already gone by.
        if (!held) Release(position);
    }
    if (PointerHandler* focus = AsHandler(selected_.get())) focus->OnUpdateSelected();
}

PointerEventData UiEventSystem::EventAt(Vec2 position) {
    // The delta is taken before lastPosition_ is overwritten: from x 100 to x 104 gives 4, and a
    // second call at the same place gives 0.
    PointerEventData e{position, pressPosition_, position - lastPosition_};
    lastPosition_ = position;
    return e;
}

void UiEventSystem::Press(Vec2 position) {
    Graphic* hit = Raycast(position);
    if (hit) Input::ConsumePointerDownForUi();
    Component* handler = HandlerFor(hit);
    // Done before OnPointerDown, so a handler that selects itself there is not deselected again. A
    // press that finds no handler drops the selection too.
    if (selected_.get() && selected_.get() != handler) SetSelected(nullptr);
    pressActive_ = true;
    pressPosition_ = lastPosition_ = position;
    pressed_.reset(handler);
    if (PointerHandler* h = AsHandler(handler)) h->OnPointerDown(EventAt(position));
}

void UiEventSystem::Drag(Vec2 position) {
    PointerEventData e = EventAt(position);
    if (PointerHandler* h = AsHandler(pressed_.get()); h && pressed_->isActiveAndEnabled())
        h->OnDrag(e);
}

void UiEventSystem::Release(Vec2 position) {
    PointerEventData e = EventAt(position);
    Component* target = pressed_.get();
    pressed_.reset();
    pressActive_ = false;
    PointerHandler* h = AsHandler(target);
    if (!h) return;
    h->OnPointerUp(e);
    // The up handler may have destroyed or hidden things; ask again what is under the pointer.
    if (target->isActiveAndEnabled() && HandlerFor(Raycast(position)) == target)
        h->OnPointerClick(e);
}

void UiEventSystem::SetSelected(Component* component) {
    Component* previous = selected_.get();
    if (previous == component) return;
    // Stored before OnDeselect runs, so the old handler already sees the new selection.
    selected_.reset(component);
    if (PointerHandler* old = AsHandler(previous)) old->OnDeselect();
}

UiTapTarget UiEventSystem::TapTargetOf(GameObject& object) {
    UiTapTarget t;
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect || !object.activeInHierarchy()) return t;
    t.active = true;
    t.screenCenter = rect->ScreenCenter();
    auto* selectable = object.GetComponent<Selectable>();
    t.selectable = selectable != nullptr;
    t.interactable = !selectable || selectable->IsInteractable();
    Graphic* hit = Raycast(t.screenCenter);
    if (hit) {
        Component* own = HandlerFor(object.GetComponent<Graphic>());
        const bool inside =
            &hit->gameObject() == &object || hit->transform().IsChildOf(object.transform());
        // A graphic outside the object may cover its centre and still lead to the same handler; a
        // press there goes to that handler, so the object counts as reachable.
        t.reachable = inside || (own && HandlerFor(hit) == own);
    }
    return t;
}

}  // namespace engine
