#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vec2.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;
class WheelJoint2D;

// The 2D physics of the running engine: one instance, created after the Engine and destroyed
// before it (it adds itself to the engine's systems). Each fixed step it
//   a) pushes into the simulation what code changed: moved transforms (bodies follow them),
//      new, removed and reshaped colliders, layers, joints;
//   b) steps the simulation (1 unit = 1 metre);
//   c) writes the poses of moving bodies back to their Transforms (parents first);
//   d) delivers the step's contacts, ordered by the creation ids of the two colliders:
//      OnTriggerEnter2D / Stay2D / Exit2D and OnCollisionEnter2D / Exit2D, to every active
//      and enabled component of each collider's object, and also of its Rigidbody2D's object
//      when the collider sits on a child.
// Contacts are collected while the simulation steps and handed to game code only afterwards,
// so a message may destroy or disable anything. A collider that is disabled, destroyed or
// made a trigger while touching sends its exit messages at once (its enter already sent).
class PhysicsWorld2D : public EngineSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

    // Takes over the physics components that already exist. Resets the layer collision matrix.
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The running world, or null.
    static PhysicsWorld2D* Instance();

    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    void FixedStep(float dt) override;
    // Step a): queries and readers call it themselves. Calls no game code. It looks only at
    // what changed since the last sync (transforms, shapes, layers, colliders and bodies that
    // came or went), so its cost does not grow with what sits still.
    void SyncTransforms();

    // Simulation bodies (rigid bodies plus the static bodies of colliders without one).
    int bodyCount() const;
    int contactCount() const;
    // Steps taken so far and the wall time spent inside Box2D's step function during them
    // (measured around each call): what stepping the same world without the engine around it
    // would cost, the floor under any attempt's run time.
    int64_t stepCount() const;
    double stepSeconds() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class WheelJoint2D;
    friend class Physics2D;
    struct Impl;

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    // Ends the collider's contacts: exit messages for those whose enter went out (unless
    // `silent`), then its fixtures go. It stays registered when `keepRegistered`.
    void DetachCollider(Collider2D& collider, bool keepRegistered, bool silent);
    // The collider's shape changed: the next sync looks at it.
    void QueueCollider(Collider2D& collider);
    void AddJoint(WheelJoint2D& joint);
    void RemoveJoint(WheelJoint2D& joint);
    b2World& world();

    static PhysicsWorld2D* instance_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
