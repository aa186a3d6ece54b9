/*
 * Keeps a rigid body's settings and mirrors them onto a Box2D body while one exists. The setters
 * store a value first and then pass it on, so what was set without a body reaches the simulation
 * when CreateBody reads the stored fields. Forces and torques are not stored and are dropped when
 * there is no body; move targets are stored and wait for the next step. Angles are degrees here
 * and radians in Box2D, converted at each crossing. Box2D recomputes mass from the fixtures, so
 * ApplyMass puts a chosen mass back afterwards.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

using box2d::Finite;
using box2d::FromB2;
using box2d::kDegToRad;
using box2d::kRadToDeg;
using box2d::ToB2;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Dynamic:
            // Leaves the switch for the return below, so a value outside the enum gives a dynamic
            // body too.
            break;
    }
    return b2_dynamicBody;
}

// Non-finite values from code would poison the whole simulation; refuse them loudly.
bool Accept(const Rigidbody2D& rb, const char* what, bool finite) {
    if (finite) return true;
    Log::Error("Rigidbody2D on '" + rb.gameObject().path() + "': " + what +
               " must be finite; ignored");
    return false;
}

float NonNegative(const Rigidbody2D& rb, const char* what, float value) {
    // NaN fails the comparison and infinity the second test, so both end as 0, as does -0.5.
    if (value >= 0.0f && std::isfinite(value)) return value;
    Log::Error("Rigidbody2D on '" + rb.gameObject().path() + "': " + what +
               " must be 0 or more; 0 is used");
    return 0.0f;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    // With no world running nothing happens here; a world created later takes over the components
    // that already exist.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Instance()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // Uses the world this body joined rather than Instance(), and does nothing if it never joined
    // one.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::CreateBody(b2World& world) {
    Transform& t = transform();
    Vec2 p = t.position();
    float angle = t.rotation();
    if (!Finite(p) || !std::isfinite(angle)) {
        Log::Error("Rigidbody2D on '" + gameObject().path() +
                   "': the transform's position or rotation is not finite; the body starts at "
                   "the origin");
        // The whole pose is dropped even if just one part is bad: a NaN angle at (3, 2) starts the
        // body at (0, 0) with angle 0.
        p = {};
        angle = 0.0f;
    }
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = ToB2(p);
    def.angle = angle * kDegToRad;
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.CreateBody(&def);
    // The synced pair holds the Transform's own pose in degrees, for spotting later moves from
    // code; the written pair holds what the body really got, with its angle in radians.
    syncedPosition_ = t.position();
    syncedRotation_ = t.rotation();
    writtenBodyPosition_ = p;
    writtenBodyAngle_ = def.angle;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    ApplyMass();  // Box2D recomputed it
}

Vec2 Rigidbody2D::velocity() const {
    // The simulation changes the body's velocity without touching velocity_, so the body is asked
    // while it exists.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Accept(*this, "velocity", Finite(velocity))) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Accept(*this, "angularVelocity", std::isfinite(degreesPerSecond))) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || !Accept(*this, "force", Finite(force))) return;
    if (mode == ForceMode2D::Impulse) {
        // The true in these calls wakes a sleeping body, which would otherwise ignore the push.
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_ || !Accept(*this, "force", Finite(force) && Finite(worldPoint))) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !Accept(*this, "torque", std::isfinite(torque))) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Accept(*this, "gravityScale", std::isfinite(scale))) return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body does not feel gravity, so a new scale would show no effect until
        // something else woke it. Gravity acts on dynamic bodies alone, so the others are left as
        // they are.
        if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = NonNegative(*this, "linearDrag", drag);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(*this, "angularDrag", drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // Changing the fixed rotation flag makes Box2D recompute the mass from the fixtures, which
    // would lose a mass set with SetMass.
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (body_) body_->SetEnabled(simulated);
}

float Rigidbody2D::mass() const {
    // Collider changes wait for a sync; without this one the body could still report the mass of
    // its earlier shapes.
    if (world_) world_->SyncTransforms();
    if (body_) return body_->GetMass();
    // Without a body there are no fixtures to weigh, so an automatic mass reads as 0.
    return useAutoMass_ ? 0.0f : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(mass > 0.0f && std::isfinite(mass))) {
        Log::Error("Rigidbody2D on '" + gameObject().path() + "': mass must be positive, is " +
                   std::to_string(mass) + "; unchanged");
        return;
    }
    useAutoMass_ = false;
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::UseAutoMass() {
    useAutoMass_ = true;
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    // Cleared even when there is nothing to apply: a body that turns dynamic later comes back here
    // through SetBodyType.
    massDirty_ = false;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures, so an earlier override neither passes for the automatic mass
    // nor serves as the base for scaling.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    if (useAutoMass_ && data.mass > 0.0f) return;
    // A dynamic body without area (no colliders, or only bare edges) still falls, as 1 kg.
    float target = useAutoMass_ ? 1.0f : mass_;
    // Keep the shapes' distribution, scaled to the chosen mass; GetMassData gives the inertia
    // about the body origin.
    float offset = b2Dot(data.center, data.center);
    // Takes out the part due to the centre's distance from the origin, scales the rest and adds
    // that part again for the new mass. With mass 2, centre (1, 0) and I 5, the central inertia is
    // 5 - 2 = 3; a target of 4 gives scale 2 and I = 3 * 2 + 4 * 1 = 10.
    float centralInertia = data.I - data.mass * offset;
    float scale = data.mass > 0.0f ? target / data.mass : 0.0f;
    data.I = centralInertia > 0.0f ? centralInertia * scale + target * offset : 0.0f;
    data.mass = target;
    body_->SetMassData(&data);
}

bool Rigidbody2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

Vec2 Rigidbody2D::position() const {
    // Reads the body without a sync, so a Transform just moved from code shows here after the next
    // one.
    return body_ ? FromB2(body_->GetPosition()) : transform().position();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation();
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Accept(*this, "MovePosition target", Finite(position))) return;
    // Nothing moves yet. A second call before the step replaces the target, while a refused one
    // leaves the earlier target in place.
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Accept(*this, "MoveRotation target", std::isfinite(degrees))) return;
    hasRotateTarget_ = true;
    rotateTarget_ = degrees;
}

}  // namespace engine
