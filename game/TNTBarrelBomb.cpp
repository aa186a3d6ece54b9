/*
 * Holds a barrel still until an event drops it, and explodes it on contact with a car or, if it
 * may be dropped, with the ground. Start hides the effect and finds the body and collider that
 * later steps use. DropBarrel makes the body dynamic, the collision callback decides whether a
 * contact counts, and DetonateBarrel shows the blast, takes the barrel out of the way and destroys
 * cars in range. Events may also call DetonateBarrel directly.
 */
#include "game/TNTBarrelBomb.h"

#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CarController.h"
#include "tools/Debug.h"

void TNTBarrelBomb::ReadFields(const engine::FieldReader& f) {
    radius = f.Float("radius", radius);
    // A circle cannot have a negative radius, so a value such as -2 is reported and becomes 0.
    if (radius < 0.0f) {
        f.Error("radius", "must be 0 or more; 0 is used");
        radius = 0.0f;
    }
    explosiveVFX.reset(f.Reference("explosiveVFX"));
    explosiveSFX = f.String("explosiveSFX", explosiveSFX);
    isDetonateOnDrop = f.Bool("isDetonateOnDrop", isDetonateOnDrop);
}

void TNTBarrelBomb::Start() {
    if (engine::GameObject* vfx = explosiveVFX.get()) vfx->SetActive(false);
    // explosiveSFX is not stopped: this barrel's blast cannot be playing yet, and sounds stop
    // by name, so stopping "Explosive" would cut short a car's explosion elsewhere.
    selfRig.reset(gameObject().GetComponent<engine::Rigidbody2D>());
    if (selfRig) {
        // Static overrides the body type from the data, so gravity does not move the barrel before
        // DropBarrel.
        selfRig->SetBodyType(engine::RigidbodyType2D::Static);
    } else {
        engine::Log::Error("TNTBarrelBomb on '" + gameObject().path() + "': no Rigidbody2D");
    }
    selfCollider.reset(gameObject().GetComponent<engine::BoxCollider2D>());
}

void TNTBarrelBomb::DropBarrel() {
    // Without the flag the event does nothing and the barrel stays static.
    if (!isDetonateOnDrop) return;
    if (engine::Rigidbody2D* body = selfRig.get()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
}

void TNTBarrelBomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    // Ground counts only for a barrel that may be dropped; a car sets off either kind.
    if (other.CompareTag("Ground") && isDetonateOnDrop) {
        DetonateBarrel();
    } else if (other.CompareTag("NORMALCAR")) {
        DetonateBarrel();
    }
}

void TNTBarrelBomb::DetonateBarrel() {
    // Only the sprite is switched off; the barrel's object itself stays active.
    if (auto* image = gameObject().GetComponent<engine::SpriteRenderer>()) image->SetEnabled(false);
    if (engine::GameObject* vfx = explosiveVFX.get()) {
        vfx->SetActive(true);
        if (auto* animation = vfx->GetComponent<engine::SkeletonAnimation>()) {
            animation->SetAnimation(0, "exp", false);
        }
    }
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(explosiveSFX);
    if (engine::Rigidbody2D* body = selfRig.get()) {
        // Stops a barrel that was falling, so it stays at the place of the blast.
        body->SetBodyType(engine::RigidbodyType2D::Static);
    }
    // As a trigger the box no longer blocks, so the invisible barrel is not an obstacle.
    if (engine::BoxCollider2D* box = selfCollider.get()) box->SetIsTrigger(true);

    // A range test, not a ray: the drawn line does not shield a car inside the radius.
    const engine::Vec2 center = transform().position();
    for (engine::Collider2D* hit : engine::Physics2D::OverlapCircleAll(center, radius)) {
        engine::GameObject& object = hit->gameObject();
        if (!object.CompareTag("NORMALCAR")) continue;
        Debug::Log("Explosive, got player in range");
        // The tag is tested on the object that owns the collider, but the controller may sit
        // higher up, so the search goes through its parents. A tagged object without one is passed
        // over.
        if (auto* car = object.GetComponentInParent<CarController>()) car->DestroyCar();
    }
}
