#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiTapTarget.h"

namespace engine {

class Component;
class GameObject;
class Graphic;
class InputState;

// Takes the primary pointer to the UI before the game sees it. Each frame, in PollEvents, it
// reads engine::Input: a press is hit-tested against the canvases, topmost first (highest
// sortingOrder, then the last drawn graphic first); when a graphic is hit the press is the UI's
// (Input::ConsumePointerDownForUi, so GetPointerDownForGame is false that frame) and the first
// PointerHandler on that graphic's object or an ancestor gets OnPointerDown, then OnDrag while
// the pointer moves held, then OnPointerUp and, when released over the same handler,
// OnPointerClick. A press that hits no graphic reaches the game. It also registers its hit test
// as Input's pointer-over-UI handler and keeps the selection (the focused input field).
//
// ORDER: add this system to the engine AFTER the InputState (which applies the frame's events
// in its own PollEvents) and before anything else that reads input: systems are polled in the
// order they were added, and PollEvents runs before every FixedUpdate and Update, so game code
// of the same frame already sees whether the UI took the press.
//
// One instance, made by the app (and tests); it must be removed from the engine before it dies.
class UiEventSystem : public EngineSystem {
public:
    UiEventSystem();
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // The living instance, or null.
    static UiEventSystem* Instance();

    void PollEvents() override;

    // The topmost graphic that takes a press at this screen point, or null.
    static Graphic* Raycast(Vec2 screen);
    static bool IsPointerOverUi(Vec2 screen) { return Raycast(screen) != nullptr; }
    // The component that receives the pointer for a hit graphic: the first active, enabled
    // PointerHandler on its object or an ancestor; null when none.
    static Component* HandlerFor(Graphic* graphic);
    // Where and whether the driver can tap this object.
    static UiTapTarget TapTargetOf(GameObject& object);

    // The handler of the press being held, if any.
    Component* pressed() const { return pressed_.get(); }
    // The selected (focused) handler, if any. Selecting another deselects the previous one.
    Component* selected() const { return selected_.get(); }
    void SetSelected(Component* component);

private:
    void Press(Vec2 position);
    void Drag(Vec2 position);
    void Release(Vec2 position);
    PointerEventData EventAt(Vec2 position);

    static UiEventSystem* instance_;
    InputState* registeredWith_ = nullptr;
    Ref<Component> pressed_;
    Ref<Component> selected_;
    bool pressActive_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

}  // namespace engine
