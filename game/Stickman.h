#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace engine

// The side a stick figure was hit from.
enum class HitDirection : int32_t {
    LEFT = 0,
    RIGHT = 1,
};

// A stick figure standing in the road. Once play has started, a car, the drawn line or a kill
// zone that reaches it kills it, and a dead figure loses the level.
class Stickman : public engine::Component {
public:
    HitDirection hitDirection = HitDirection::LEFT;
    // Idle on a random entry of actionName (else on the first).
    bool isRandomAction = false;
    // Run-time: the figure died in this attempt.
    bool isDead = false;
    // Looping idle animations.
    std::vector<std::string> actionName;
    // Played once on death, by the side it was hit from; empty: none.
    std::string deadLeftName;
    std::string deadRightName;
    engine::Ref<engine::SkeletonAnimation> StickerManBody;
    engine::Ref<engine::Collider2D> StickerManCollider;
    engine::Ref<engine::Rigidbody2D> StickerManRiggid;
    // An effect object, hidden at start.
    engine::Ref<engine::GameObject> WhiteSmoke;

    // Die (also called by a car that runs into the figure). A dead figure does not die again.
    void OnCarHit();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "Stickman"; }

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Contacts count only during play and while the figure lives.
    bool CanBeHit() const;
};
