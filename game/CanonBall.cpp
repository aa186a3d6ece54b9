/*
 * Launches a cannon ball and tracks its spinning picture. CanonBarrel calls Fire right after
 * creating the ball, Start begins an endless spin tween, and the first collision sets hasHit_ and
 * kills the tween. Since hasHit_ is also checked in Start, the order in which the first collision
 * and Start arrive does not matter.
 */
#include "game/CanonBall.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"

void CanonBall::ReadFields(const engine::FieldReader& f) {
    ball.reset(f.Reference("ball"));
    explosive.reset(f.Reference("explosive"));
}

void CanonBall::Fire(engine::Vec2 direction, float power) {
    auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!body) {
        engine::Log::Error("CanonBall on '" + gameObject().path() + "': no Rigidbody2D to fire");
        return;
    }
    body->AddForce(direction * power);
}

void CanonBall::Start() {
    if (engine::GameObject* explosion = explosive.get()) explosion->SetActive(false);
    // A ball that already hit something before its first frame does not start spinning.
    if (hasHit_) return;
    if (engine::GameObject* spinning = ball.get()) {
        spin_ = engine::TweenLocalRotation(spinning->transform(), kSpinAngle, kSpinTime,
                                           engine::RotateMode::FullTurn)
                    .SetLoops(-1, engine::LoopType::Restart);
    }
}

void CanonBall::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
    // Later collisions return here, so the spin is ended once.
    if (hasHit_) return;
    hasHit_ = true;
    spin_.Kill();
}
