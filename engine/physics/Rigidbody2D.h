#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/RigidbodyType2D.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

// Puts its object under physics. The colliders on the object and on its children (down to the
// next Rigidbody2D) make up the body's shape. A dynamic or kinematic body writes its pose back
// to the Transform after every step; moving the Transform from code teleports the body.
// Angles are in degrees, counter-clockwise. Without a running PhysicsWorld2D the component
// only keeps its settings.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    const char* typeName() const override { return "Rigidbody2D"; }

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    // Linear velocity, m/s.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Angular velocity, degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Force mode acts during the next step only; impulse mode changes the velocity at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Torque in N-m (or N-m-s for an impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Multiplies gravity for this body (0: floats, 1: normal).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Velocity damping per second (0: none); negative values are taken as 0.
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // The body keeps its rotation whatever hits it.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // false takes the body and its colliders out of the simulation and the queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // kg. By default it comes from the colliders' areas and densities (1 kg for a dynamic body
    // whose colliders have no area); SetMass overrides that (the rotational inertia scales
    // with it) until UseAutoMass.
    float mass() const;
    void SetMass(float mass);
    void UseAutoMass();

    bool isAwake() const;
    void WakeUp();
    void Sleep();

    // The body's pose in world space (what the Transform gets after a step).
    Vec2 position() const;
    float rotation() const;
    // Moves the body to the point (or angle) during the next step, sweeping through what lies
    // between; meant for kinematic bodies.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;

    // Makes the simulated body from the settings and the Transform's pose.
    void CreateBody(b2World& world);
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    bool useAutoMass_ = true;
    float mass_ = 1.0f;
    // Velocity kept while there is no simulated body (handed to it when it is made).
    Vec2 velocity_{};
    float angularVelocity_ = 0.0f;

    // --- Simulation state, kept by PhysicsWorld2D ---
    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    // The Transform's world pose as the world last saw it: a difference means code moved it.
    Vec2 syncedPosition_{};
    float syncedRotation_ = 0.0f;
    // The body's pose when it was last written to the Transform (or placed from it).
    Vec2 writtenBodyPosition_{};
    float writtenBodyAngle_ = 0.0f;
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vec2 moveTarget_{};
    float rotateTarget_ = 0.0f;
    Vec2 velocityBeforeMove_{};
    float angularVelocityBeforeMove_ = 0.0f;
    // The colliders changed: an overriding mass has to be applied again.
    bool massDirty_ = false;
    uint64_t registration_ = 0;           // order it joined the world in (0: not in one)
    std::vector<Collider2D*> colliders_;  // those whose fixtures sit on body_, in any order
};

}  // namespace engine
