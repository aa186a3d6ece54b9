/*
 * Checks that the goal starts its confetti effects one after another on real time, and that a call
 * during a running sequence is ignored. Progress is read by counting the effects that are playing,
 * which works because they loop and do not start by themselves.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/GoalController.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;

class GoalTest : public HazardFixture {
protected:
    GoalTest() {
        // Spread over three effects, 1.5 s gives one start every 0.5 s: at 0, 0.5 and 1.0 s, with
        // isFired dropping at 1.5 s. The tests look 0.05 s to either side of those moments.
        game_->confettiTotalFireTime = 1.5f;
        GameObject* go = GameObject::Create("Goal");
        goal = go->AddComponent<GoalController>();
        engine::ParticleSettings quiet = engine::ParticleSettings::Confetti();
        quiet.playOnAwake = false;
        quiet.looping = true;  // so that a started effect still reads as playing later
        for (int i = 0; i < 3; ++i) {
            GameObject* effect = GameObject::Create("confetti", &go->transform());
            goal->confetties.emplace_back(effect->AddComponent<engine::ParticleSystem>(quiet));
        }
        Frames(1);
    }
    int Started() const {
        int count = 0;
        for (const auto& effect : goal->confetties)
            count += effect->isPlaying() ? 1 : 0;
        return count;
    }

    GoalController* goal = nullptr;
};

TEST_F(GoalTest, FiresEachEffectInTurnOnRealTimeEvenWithTheClockStopped) {
    engine_.clock().SetTimeScale(0.0f);
    goal->FireConfetti();
    EXPECT_EQ(Started(), 1);
    Frames(27);  // 0.45 s
    EXPECT_EQ(Started(), 1);
    Frames(6);  // 0.55 s
    EXPECT_EQ(Started(), 2);
    Frames(30);  // 1.05 s
    EXPECT_EQ(Started(), 3);
    EXPECT_TRUE(goal->isFired);
    Frames(30);  // 1.55 s
    EXPECT_FALSE(goal->isFired);
}

TEST_F(GoalTest, SecondCallWhileASequenceRunsDoesNothing) {
    goal->FireConfetti();
    Frames(33);
    ASSERT_EQ(Started(), 2);
    // With all effects silenced, anything the second call started would show up as a count above
    // 0.
    for (auto& effect : goal->confetties)
        effect->Stop(engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    goal->FireConfetti();
    EXPECT_EQ(Started(), 0);
}

}  // namespace
}  // namespace hazard_test
