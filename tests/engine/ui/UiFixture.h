#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineFixture.h"

namespace ui_testing {

// A running engine with an installed input state and the UI event system after it, as in the
// app, and one canvas. Pointer helpers take screen points (canvas px, origin top left).
class UiFixture : public testing_support::EngineFixture {
protected:
    UiFixture() {
        engine_.AddSystem(&input_);
        previous_ = engine::Input::Install(&input_);
        engine_.AddSystem(&events_);
        canvas_ = engine::Canvas::Create("Canvas");
    }
    ~UiFixture() override {
        engine_.RemoveSystem(&events_);
        engine::Input::Install(previous_);
        engine_.RemoveSystem(&input_);
    }

    void Press(engine::Vec2 screen) {
        engine::Input::InjectPointer(0, engine::PointerPhase::Began, screen);
        Frames(1);
    }
    void Move(engine::Vec2 screen) {
        engine::Input::InjectPointer(0, engine::PointerPhase::Moved, screen);
        Frames(1);
    }
    void Release(engine::Vec2 screen) {
        engine::Input::InjectPointer(0, engine::PointerPhase::Ended, screen);
        Frames(1);
    }
    void Tap(engine::Vec2 screen) {
        Press(screen);
        Release(screen);
    }

    // A rectangle pinned at `centre` (screen point) of the canvas with `size`.
    engine::RectTransform* Box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                               engine::Transform* parent = nullptr) {
        auto* rect = engine::RectTransform::Create(name, parent ? parent : &canvas_->transform());
        rect->SetPinned({0.0f, 0.0f}, size, engine::RectTransform::ScreenToCanvas(centre));
        return rect;
    }
    // A plain-colour button there.
    engine::Button* MakeButton(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                               engine::Transform* parent = nullptr) {
        engine::GameObject& go = Box(name, centre, size, parent)->gameObject();
        go.AddComponent<engine::UiImage>();
        return go.AddComponent<engine::Button>();
    }

    engine::InputState input_;
    engine::UiEventSystem events_;
    engine::InputState* previous_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};

}  // namespace ui_testing
