#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vec2.h"
#include "engine/input/PointerPhase.h"
#include "engine/input/Touch.h"

namespace engine {

// The pointers, keys and typed text of one running app. The window (from SDL events) and the
// headless driver (from its commands) inject; game code reads through the Input facade.
//
// Injected events queue and take effect when a frame starts, in this system's PollEvents
// (which runs BeginFrame). What is injected before that point of a frame counts in that frame:
// inject before Engine::Frame (the driver), or from a system added before this one (the
// window's event pump). Add this system before every system that reads input (the UI), so that
// they and every component see the same frame. Anything injected later counts toward the next
// frame.
//
// Pointer 0 is the primary pointer (the mouse; on a touch screen the window maps the first
// finger's synthesized mouse to it). Every other id is a touch.
//
// What a frame reports:
// - A press in frame N reports GetPointerDown() in frame N only; GetPointer() holds from then
//   until the release; the release reports GetPointerUp() in the frame it is applied.
// - A press and release queued for the same frame report GetPointerDown() and GetPointerUp()
//   both in that frame (GetPointer() is then false): the press is never lost.
// - A touch has one phase per frame, so a touch that began and ended between two frames shows
//   Began in frame N and Ended in frame N + 1 (it is still counted in that frame and gone in the
//   frame after). Moves queued with a Began keep the phase Began and move the position.
// - Keys work like the primary pointer: down and up in the same frame report both.
// - Typed text collects until a frame starts; during that frame TakeTextInput() hands it out
//   once. Text that nobody takes is dropped at the next frame.
//
// Main thread only.
class InputState : public EngineSystem {
public:
    static constexpr int kPrimaryPointer = 0;

    // Injection (window, driver, tests).
    void InjectPointer(int id, PointerPhase phase, Vec2 canvasPx);
    void InjectKey(const std::string& name, bool down);
    void InjectText(const std::string& utf8);

    // Applies what was injected since the last frame. The frame loop calls it through
    // PollEvents; call it directly only when this state is not added to an engine.
    void BeginFrame();
    void PollEvents() override { BeginFrame(); }

    // The primary pointer.
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointerUp() const { return pointerUp_; }
    bool GetPointer() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    // The fingers down this frame (plus those that ended this frame), in the order they began.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Asserts 0 <= i < touchCount().
    const Touch& GetTouch(int i) const;

    // UI capture. The UI registers a hit tester in canvas pixels; when it takes this frame's
    // press it calls ConsumePointerDownForUi(), and the game then does not see that press.
    void SetPointerOverUiHandler(std::function<bool(Vec2)> handler) {
        overUi_ = std::move(handler);
    }
    // Whether the primary pointer (or touch `pointerId`) is over a UI target now.
    bool IsPointerOverUI(int pointerId = kPrimaryPointer) const;
    void ConsumePointerDownForUi() { pointerDownConsumedByUi_ = true; }
    bool pointerDownConsumedByUi() const { return pointerDownConsumedByUi_; }
    // GetPointerDown() unless the UI took the press this frame.
    bool GetPointerDownForGame() const { return pointerDown_ && !pointerDownConsumedByUi_; }

    // Keys by name: "Escape", "Space", "Return", "Backspace", "F11", "F12", "A".."Z",
    // "0".."9", "Left", "Right", "Up", "Down" (the window maps its key codes to these).
    bool GetKeyDown(const std::string& name) const { return keysDown_.contains(name); }
    bool GetKey(const std::string& name) const { return keysHeld_.contains(name); }
    bool GetKeyUp(const std::string& name) const { return keysUp_.contains(name); }

    // The text typed before this frame began (UTF-8), handed out once.
    std::string TakeTextInput() { return std::exchange(frameText_, {}); }

private:
    struct PointerEvent {
        int id;
        PointerPhase phase;
        Vec2 position;
    };
    struct KeyEvent {
        std::string name;
        bool down;
    };

    void ApplyPrimary(const PointerEvent& e);
    // False when the event has to wait for the next frame (the touch began this frame).
    bool ApplyTouch(const PointerEvent& e);
    Touch* FindTouch(int id);
    const Touch* FindTouch(int id) const;

    std::vector<PointerEvent> pendingPointers_;
    std::vector<KeyEvent> pendingKeys_;
    std::string pendingText_;

    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    bool pointerDownConsumedByUi_ = false;
    Vec2 pointerPosition_;
    std::vector<Touch> touches_;

    std::set<std::string, std::less<>> keysDown_;
    std::set<std::string, std::less<>> keysHeld_;
    std::set<std::string, std::less<>> keysUp_;
    std::string frameText_;

    std::function<bool(Vec2)> overUi_;
};

}  // namespace engine
