#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
}  // namespace engine

// The flag a car must reach. The car that arrives plays the flag's "xoay" animation and fires
// the confetti.
class GoalController : public engine::Component {
public:
    // The flag's skeletal animation.
    engine::Ref<engine::SkeletonAnimation> flagSpine;
    // Started one after another over the game controller's confettiTotalFireTime.
    std::vector<engine::Ref<engine::ParticleSystem>> confetties;
    // Run-time: a confetti sequence is running.
    bool isFired = false;

    // Starts each confetti effect in turn, real-time seconds apart; nothing while a sequence
    // runs.
    void FireConfetti();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "GoalController"; }

private:
    engine::Routine FireSequence();
};
