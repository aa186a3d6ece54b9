#pragma once

#include <functional>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/input/InputState.h"
#include "engine/input/PointerPhase.h"
#include "engine/input/Touch.h"

namespace engine {

// What game code calls to read the pointers, keys and typed text: a facade over the one
// InputState the app installed (see InputState for when events take effect). With no state
// installed, reads report nothing pressed and injections are dropped with a logged error.
class Input {
public:
    Input() = delete;

    // The state stays owned by the caller and must outlive its installation; nullptr
    // uninstalls. Returns the state installed before, so a test can put it back.
    static InputState* Install(InputState* state);
    static InputState* Installed();

    static void InjectPointer(int id, PointerPhase phase, Vec2 canvasPx);
    static void InjectKey(const std::string& name, bool down);
    static void InjectText(const std::string& utf8);

    static bool GetPointerDown();
    static bool GetPointerUp();
    static bool GetPointer();
    static Vec2 pointerPosition();
    static int touchCount();
    // Asserts 0 <= i < touchCount().
    static Touch GetTouch(int i);

    static void SetPointerOverUiHandler(std::function<bool(Vec2)> handler);
    static bool IsPointerOverUI(int pointerId = InputState::kPrimaryPointer);
    static void ConsumePointerDownForUi();
    static bool pointerDownConsumedByUi();
    static bool GetPointerDownForGame();

    static bool GetKeyDown(const std::string& name);
    static bool GetKey(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static std::string TakeTextInput();
};

}  // namespace engine
