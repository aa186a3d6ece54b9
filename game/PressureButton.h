#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider2D;
}

// A button in the floor that a player car or the finished line presses by resting on its
// trigger. Pressing sinks it and fires onPressPush; with tapAndPush, lifting everything off it
// raises it again and fires onPressExit, otherwise it stays pressed for good. Its event lists
// come from the level file through LevelEventRegistry.
class PressureButton : public engine::Component {
public:
    // Lifting the presser off releases the button.
    bool tapAndPush = false;
    // Fired when the button goes down, and (tapAndPush) when it comes back up.
    engine::Event<> onPressPush;
    engine::Event<> onPressExit;
    // How far the button sinks, world units.
    float pressRange = 0.2f;
    // Run-time: pressed.
    bool isEnter = false;
    // Run-time: the local height when up, taken on the first frame.
    float startYPos = 0.0f;

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "PressureButton"; }

protected:
    void Start() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    static constexpr float kMoveTime = 0.2f;  // seconds to sink or rise

    static bool IsCar(const engine::Collider2D& collider);
    static bool IsLine(const engine::Collider2D& collider);
    void Press();
    void Release();
    void MoveTo(float localY);

    // The car and line colliders on the trigger now (creation ids). A line is a chain of
    // colliders and slides across the button: the button rises only once the last one is off.
    std::vector<uint64_t> pressers_;
};
