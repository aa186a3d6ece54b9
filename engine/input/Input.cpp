/*
 * Forwards static calls to the one installed InputState through a global pointer that is tested on
 * each call. Injections and the UI handler go through a helper that logs when no state is there,
 * while reads quietly fall back to false, zero or empty values. Nothing is kept here for later, so
 * events injected before Install() are lost.
 */
#include "engine/input/Input.h"

#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A plain pointer without locking: installing and using the state belong on the same thread.
InputState* gState = nullptr;

InputState* StateForInjection(const char* what) {
    // `what` is the method name for the log; the null result tells the caller to skip the call.
    if (!gState) Log::Error(std::string("Input.") + what + " dropped: no input state is installed");
    return gState;
}

}  // namespace

InputState* Input::Install(InputState* state) {
    return std::exchange(gState, state);
}

InputState* Input::Installed() {
    return gState;
}

void Input::InjectPointer(int id, PointerPhase phase, Vec2 canvasPx) {
    if (InputState* s = StateForInjection("InjectPointer")) s->InjectPointer(id, phase, canvasPx);
}

void Input::InjectKey(const std::string& name, bool down) {
    if (InputState* s = StateForInjection("InjectKey")) s->InjectKey(name, down);
}

void Input::InjectText(const std::string& utf8) {
    if (InputState* s = StateForInjection("InjectText")) s->InjectText(utf8);
}

bool Input::GetPointerDown() {
    return gState && gState->GetPointerDown();
}
bool Input::GetPointerUp() {
    return gState && gState->GetPointerUp();
}
bool Input::GetPointer() {
    return gState && gState->GetPointer();
}
Vec2 Input::pointerPosition() {
    return gState ? gState->pointerPosition() : Vec2{};
}
int Input::touchCount() {
    return gState ? gState->touchCount() : 0;
}

Touch Input::GetTouch(int i) {
    // Stops builds with asserts on; with NDEBUG the caller gets a default Touch.
    assert(gState && "no input state is installed: touchCount() is 0");
    return gState ? gState->GetTouch(i) : Touch{};
}

void Input::SetPointerOverUiHandler(std::function<bool(Vec2)> handler) {
    // The handler is stored in the current state, so a state installed later needs its own
    // registration.
    if (InputState* s = StateForInjection("SetPointerOverUiHandler"))
        s->SetPointerOverUiHandler(std::move(handler));
}

bool Input::IsPointerOverUI(int pointerId) {
    return gState && gState->IsPointerOverUI(pointerId);
}

void Input::ConsumePointerDownForUi() {
    if (gState) gState->ConsumePointerDownForUi();
}

bool Input::pointerDownConsumedByUi() {
    return gState && gState->pointerDownConsumedByUi();
}
bool Input::GetPointerDownForGame() {
    // The answer turns false once the UI consumes the press, so the UI has to run before game code
    // asks.
    return gState && gState->GetPointerDownForGame();
}

bool Input::GetKeyDown(const std::string& name) {
    return gState && gState->GetKeyDown(name);
}
bool Input::GetKey(const std::string& name) {
    return gState && gState->GetKey(name);
}
bool Input::GetKeyUp(const std::string& name) {
    return gState && gState->GetKeyUp(name);
}
std::string Input::TakeTextInput() {
    return gState ? gState->TakeTextInput() : std::string();
}

}  // namespace engine
