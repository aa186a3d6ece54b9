#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

// A ball fired by a cannon: pushed once, then it flies under physics. Its picture spins until
// it first hits something.
class CanonBall : public engine::Component {
public:
    // The visual part that spins.
    engine::Ref<engine::GameObject> ball;
    // The explosion animation, hidden at start.
    engine::Ref<engine::GameObject> explosive;

    // Applies direction x power to the ball's body as a force, once.
    void Fire(engine::Vec2 direction, float power);
    bool isSpinning() const { return spin_.IsActive(); }

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "CanonBall"; }

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    static constexpr float kSpinAngle = 180.0f;  // degrees per loop
    static constexpr float kSpinTime = 0.5f;     // seconds per loop

    engine::Tween spin_;
    bool hasHit_ = false;
};
