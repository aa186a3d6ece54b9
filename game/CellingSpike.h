#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}

// A spike hanging from the ceiling: held still until it drops, then it falls under physics.
// Without a trigger it drops on the first frame of play.
class CellingSpike : public engine::Component {
public:
    // Wait for DropSpikes (else drop as soon as play starts).
    bool isDropOnTrigger = false;
    // Remove the spike when it lands on something tagged "Ground".
    bool isDestroyOnTouchGround = false;
    // Its rigid body, found on the first frame.
    engine::Ref<engine::Rigidbody2D> selfRig;
    // Run-time: it has been let go.
    bool isDropped = false;

    // Event entry: let the spike fall.
    void DropSpikes();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "CellingSpike"; }

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
