/*
 * Collects the goal's flag animation and confetti effects from data fields, then plays the effects
 * in turn over the game's confettiTotalFireTime.
 */
#include "game/GoalController.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/GameController.h"
#include "game/ReferencedComponent.h"

void GoalController::ReadFields(const engine::FieldReader& f) {
    flagSpine.reset(
        ReferencedComponent<engine::SkeletonAnimation>(f, "flagSpine", "SkeletonAnimation"));
    for (engine::GameObject* go : f.ReferenceList("confetties")) {
        if (auto* particles = go->GetComponent<engine::ParticleSystem>()) {
            confetties.emplace_back(particles);
        } else {
            f.Error("confetties", "\"" + go->name() + "\" has no ParticleSystem");
        }
    }
}

void GoalController::FireConfetti() {
    // A call during a running show is ignored; FireSequence clears the flag at its end, so the
    // goal can fire again.
    if (isFired) return;
    isFired = true;
    StartCoroutine(FireSequence());
}

engine::Routine GoalController::FireSequence() {
    const GameController* game = GameController::instance();
    const float total = game ? game->confettiTotalFireTime : 0.0f;
    // Real-time waits: the show goes on even while the game clock stands still.
    const double step = confetties.empty() ? 0.0 : total / static_cast<double>(confetties.size());
    for (auto& effect : confetties) {
        // A null effect is skipped but still takes its wait.
        if (engine::ParticleSystem* particles = effect.get()) particles->Play();
        co_await engine::WaitForSecondsRealtime(step);
    }
    isFired = false;
}
