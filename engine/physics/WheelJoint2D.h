#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/JointSuspension2D.h"

class b2Joint;
class b2Body;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// Holds a wheel (the connected body) to the Rigidbody2D on this object: the wheel turns
// freely about the anchor, slides along the suspension axis against a spring, and can be
// driven by a motor. Motor speeds are in degrees per second, counter-clockwise positive, as the
// wheel turns relative to the body: a car facing +x drives forward with a negative speed (its
// wheels turn clockwise). With no connected body the wheel is held to a fixed point in the
// world; a connected body that is destroyed or inactive leaves no joint (the car does not get
// pinned in the air). The joint exists in the simulation while both bodies do.
class WheelJoint2D : public Component {
public:
    WheelJoint2D() = default;
    ~WheelJoint2D() override;

    const char* typeName() const override { return "WheelJoint2D"; }

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // The joint point in this object's space.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    // The joint point in the connected body's space (world space without one). While
    // autoConfigureConnectedAnchor is on, it is worked out when the joint is made, so that
    // both anchors start at the same world point.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the body and its wheel collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    const JointMotor2D& motor() const { return motor_; }
    void SetMotor(const JointMotor2D& motor);
    const JointSuspension2D& suspension() const { return suspension_; }
    void SetSuspension(const JointSuspension2D& suspension);

    // The body this joint sits on (the Rigidbody2D of this object).
    Rigidbody2D* attachedRigidbody() const;
    // The wheel's turning speed relative to the body, degrees per second.
    float jointSpeed() const;
    // How far the wheel has moved along the suspension axis from the anchor, world units.
    float jointTranslation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;

    void ApplyMotor();
    void ApplySuspension();

    Ref<Rigidbody2D> connectedBody_;
    bool hasConnectedBody_ = false;  // one was set (it may be gone since)
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;
    bool useMotor_ = false;
    JointMotor2D motor_{};
    JointSuspension2D suspension_{};

    // --- Simulation state, kept by PhysicsWorld2D ---
    PhysicsWorld2D* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    b2Body* jointBodyA_ = nullptr;
    b2Body* jointBodyB_ = nullptr;
    bool structureDirty_ = false;  // anchors, axis or bodies changed: make the joint again
};

}  // namespace engine
