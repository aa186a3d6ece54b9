#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

// A barrel of explosive. A player car that touches it (or the ground, for a barrel that was
// dropped) sets it off; the blast destroys every player car within `radius`, whatever lies
// between.
class TNTBarrelBomb : public engine::Component {
public:
    // The blast radius around the barrel's position, world units.
    float radius = 1.0f;
    // The explosion animation object (a SkeletonAnimation with "exp"), hidden until the blast.
    engine::Ref<engine::GameObject> explosiveVFX;
    // The blast's sound.
    std::string explosiveSFX = "Explosive";
    // DropBarrel lets it fall, and it explodes when it lands on "Ground".
    bool isDetonateOnDrop = false;
    // Its rigid body and box collider, found on the first frame.
    engine::Ref<engine::Rigidbody2D> selfRig;
    engine::Ref<engine::BoxCollider2D> selfCollider;

    // Event entry: let the barrel fall (only with isDetonateOnDrop).
    void DropBarrel();
    // Event entry: explode.
    void DetonateBarrel();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "TNTBarrelBomb"; }

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
