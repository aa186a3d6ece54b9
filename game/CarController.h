#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/RigidbodyType2D.h"

namespace engine {
class Collider2D;
class DataPrefab;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SkeletonAnimation;
class WheelJoint2D;
}  // namespace engine
class LevelController;

// A car on two motorised wheels. It waits frozen while the player draws, drives forward on its
// own from the first physics step of play, and ends reached (at its goal), destroyed (exploded)
// or stopped (braked to a halt). Reached is final: neither of the others applies afterwards.
//
// The car's object carries its body: the rigid body, its collider and the two wheel joints,
// whose connected bodies are the wheels.
class CarController : public engine::Component {
public:
    enum class CarType : int32_t {
        NORMALCAR = 0,  // the player's car: must reach its goal; losing it loses the level
        DESTROYER = 1,  // the green car: a hazard that destroys player cars it touches
    };

    CarType carType = CarType::NORMALCAR;
    // The body's solid collider and its rigid body.
    engine::Collider2D* bodyCol = nullptr;
    engine::Rigidbody2D* bodyRig = nullptr;
    // Where goals and losses are reported; the current level's controller when empty.
    engine::Ref<LevelController> levelControl;
    // The goal object this car must reach (set by its spawn point).
    engine::Ref<engine::GameObject> targetGoal;
    // The visible body, the explosion (animation "exp"), the exhaust point (parent of the smoke
    // trail) and the road dust.
    engine::GameObject* carBody = nullptr;
    engine::SkeletonAnimation* explosive = nullptr;
    engine::GameObject* smokeExhausted = nullptr;
    engine::ParticleSystem* smokeDustRoad = nullptr;
    // Which wheels are driven.
    bool TractionFront = true;
    bool TractionBack = true;
    engine::WheelJoint2D* frontWheel = nullptr;
    engine::WheelJoint2D* backWheel = nullptr;
    // The drive each driven wheel gets when play starts; zero until then.
    engine::JointMotor2D motorFront{0.0f, 0.0f};
    engine::JointMotor2D motorBack{0.0f, 0.0f};
    // Wheel motor speed in degrees per second (the motors turn at -maxSpeed, so a positive
    // value drives towards +x and a negative one towards -x), and the motors' maximum torque
    // in N-m.
    float maxSpeed = 620.0f;
    float torque = 20.0f;
    bool isReachedGoal = false;
    bool isStop = false;
    bool isCarRunning = false;
    bool isDestroyed = false;
    // Running, not done, and hardly moving; the level's stuck watch reads it.
    bool isStuck = false;
    // The smoke trail of this car.
    engine::Ref<engine::GameObject> currentSmokeGO;

    // The speed below which a running player car counts as stuck, m/s.
    static constexpr float kStuckSpeed = 0.2f;

    // Attaches a smoke-trail template at the exhaust point, hidden until play starts.
    void SpawnSmoke(const engine::DataPrefab& smoke);
    // Brakes and stops for good.
    void StopCar();
    // Explodes.
    void DestroyCar();
    // Counts the goal as reached.
    void HitGoal();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "CarController"; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::WheelJoint2D* JointHolding(const engine::FieldReader& f, const char* field) const;
    void StartDriving();
    void SetMotorsOff();
    void SetWheelsBodyType(engine::RigidbodyType2D type);
    void CheckSpeed();
    void LeaveStuckWatch();
    bool IsTargetGoal(const engine::GameObject& object) const;
    void ReachGoal();
    LevelController* level() const;
    void Vibrate() const;
};
