/*
 * Holds the settings of a wheel joint and applies them to the Box2D joint while it exists. Changes
 * to the bodies, anchors, axis or collision flag just set structureDirty_, which asks for the
 * joint to be made again, since Box2D fixes these at creation. Motor and spring values can change
 * on a live joint, so ApplyMotor and ApplySuspension write them at once. Both return quietly when
 * there is no joint, and the stored settings remain.
 */
#include "engine/physics/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

using box2d::kDegToRad;
using box2d::kRadToDeg;

float FiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

WheelJoint2D::~WheelJoint2D() {
    if (world_) world_->RemoveJoint(*this);
}

void WheelJoint2D::OnEnable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Instance()) world->AddJoint(*this);
}

void WheelJoint2D::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_.reset(body);
    // Remembered apart from the reference, which reads null once the body is destroyed: never set
    // means held to the world, set but gone means no joint.
    hasConnectedBody_ = body != nullptr;
    structureDirty_ = true;
}

void WheelJoint2D::SetAnchor(Vec2 anchor) {
    anchor_ = anchor;
    structureDirty_ = true;
}

void WheelJoint2D::SetConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    structureDirty_ = true;
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor_ = on;
    structureDirty_ = true;
}

void WheelJoint2D::SetEnableCollision(bool on) {
    enableCollision_ = on;
    structureDirty_ = true;
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    ApplyMotor();
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
    if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
        Log::Error("WheelJoint2D on '" + gameObject().path() +
                   "': motor speed and torque must be finite; unchanged");
        return;
    }
    motor_ = motor;
    ApplyMotor();
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension) {
    // The angle gives the joint its axis, so it needs a new joint; frequency and damping ratio do
    // not.
    if (suspension.angle != suspension_.angle) structureDirty_ = true;
    suspension_ = suspension;
    ApplySuspension();
}

Rigidbody2D* WheelJoint2D::attachedRigidbody() const {
    Rigidbody2D* rb = gameObject().GetComponent<Rigidbody2D>();
    // A disabled Rigidbody2D counts as none.
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

float WheelJoint2D::jointSpeed() const {
    if (!joint_) return 0.0f;
    return static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * kRadToDeg;
}

float WheelJoint2D::jointTranslation() const {
    if (!joint_) return 0.0f;
    return static_cast<b2WheelJoint*>(joint_)->GetJointTranslation();
}

void WheelJoint2D::ApplyMotor() {
    if (!joint_) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    wheel->EnableMotor(useMotor_);
    // Box2D drives the second body (the wheel) relative to the first, counter-clockwise
    // positive, as this component does; only the unit differs.
    wheel->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
    // A negative limit such as -5 becomes 0, which leaves the motor on but without any torque.
    wheel->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
}

void WheelJoint2D::ApplySuspension() {
    if (!joint_) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    // A NaN or infinite frequency becomes 0 and so takes the branch without a spring.
    float frequency = FiniteOr(suspension_.frequency, 0.0f);
    if (frequency > 0.0f) {
        float stiffness = 0.0f, damping = 0.0f;
        float ratio = std::max(0.0f, FiniteOr(suspension_.dampingRatio, 0.0f));
        // Stiffness depends on the masses both bodies have at this moment. Masses 4 and 1 act as 4
        // * 1 / (4 + 1) = 0.8; at 1 Hz the stiffness is 0.8 * (2 * pi)^2, about 31.6.
        b2LinearStiffness(stiffness, damping, frequency, ratio, joint_->GetBodyA(),
                          joint_->GetBodyB());
        wheel->SetStiffness(stiffness);
        wheel->SetDamping(damping);
        // Releases the hold that the other branch may have set earlier; with it on, the spring
        // could not move.
        wheel->EnableLimit(false);
    } else {
        // Without a spring Box2D would let the wheel slide freely; hold it at the anchor.
        wheel->SetStiffness(0.0f);
        wheel->SetDamping(0.0f);
        // Equal lower and upper limits leave no travel along the axis, while the wheel can still
        // turn.
        wheel->SetLimits(0.0f, 0.0f);
        wheel->EnableLimit(true);
    }
}

}  // namespace engine
