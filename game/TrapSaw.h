#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

// A spinning saw blade. The harm comes from its collider (a trigger tagged "KILLZONE"); this
// only keeps the blade turning, clockwise, at a constant speed.
class TrapSaw : public engine::Component {
public:
    // The part that spins.
    engine::Ref<engine::GameObject> thisTranform;
    // Seconds per half turn.
    float timeRot = 0.5f;

    bool isSpinning() const { return spin_.IsActive(); }

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "TrapSaw"; }

protected:
    void Start() override;

private:
    static constexpr float kSpinAngle = -180.0f;  // degrees per loop, clockwise

    engine::Tween spin_;
};
