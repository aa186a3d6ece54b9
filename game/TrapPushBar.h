#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Which way a pushing bar moves when it lifts.
enum class LiftType : int32_t {
    UP = 0,    // starts at downPoint, lifts to upPoint
    DOWN = 1,  // starts at upPoint, lifts to downPoint
};

// "UP", "DOWN", or the number of a value outside the enumeration.
std::string LiftTypeName(LiftType type);

// A bar that shoots out of its housing when an event says so, shoving whatever is in its way.
class TrapPushBar : public engine::Component {
public:
    LiftType type = LiftType::UP;
    // The moving part. With a kinematic Rigidbody2D it is moved through the body, so it
    // pushes what it meets instead of jumping into it.
    engine::Ref<engine::GameObject> pushBar;
    // The two ends of its travel (siblings of pushBar: their local heights are compared).
    engine::Ref<engine::GameObject> upPoint;
    engine::Ref<engine::GameObject> downPoint;
    // Seconds one lift takes.
    float timeLift = 0.5f;
    // Look only (optional): a rod picture (pivot at its bottom, drawn upwards) kept stretched
    // from rodBase to the bar as the bar moves.
    engine::Ref<engine::GameObject> pushRod;
    engine::Ref<engine::GameObject> rodBase;

    // Event entry: move the bar to the other end of its travel over timeLift seconds.
    void DoLift();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "TrapPushBar"; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void StretchRod();
};
