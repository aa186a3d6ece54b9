/*
 * Checks that an Animator shakes an object around the pose it started from while a bool parameter
 * is set. The fixture gives a button a rest rotation and scale and adds one shake state tied to
 * IsShake. The first test sets the parameter, steps frames while sampling the Transform, then
 * clears it. The second reads the shared log history to see how a parameter that no state uses is
 * reported.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

class AnimatorTest : public testing_support::EngineFixture {
protected:
    AnimatorTest() {
        button_ = engine::GameObject::Create("restartButton");
        // The rest pose is not 0 degrees and scale 1, so a shake that ignored the starting pose
        // would fail the checks.
        button_->transform().SetLocalRotation(5.0f);
        button_->transform().SetLocalScale(2.0f);
        animator_ = button_->AddComponent<engine::Animator>();
        animator_->AddState(engine::AnimatorState::Shake("IsShake"));
    }
    engine::GameObject* button_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, IsShakeWigglesTheObjectAndFalseReturnsItToRest) {
    EXPECT_FALSE(animator_->GetBool("IsShake"));
    animator_->SetBool("IsShake", true);
    EXPECT_TRUE(animator_->GetBool("IsShake"));

    // One wiggle and its pause: turns both ways within the amplitude, then rests.
    float lowest = 5.0f, highest = 5.0f, biggest = 2.0f;
    const engine::AnimatorState& s = *animator_->currentState();
    for (int i = 0; i < 24; ++i) {  // 0.4 s
        Frames(1);
        lowest = std::min(lowest, button_->transform().localRotation());
        highest = std::max(highest, button_->transform().localRotation());
        biggest = std::max(biggest, button_->transform().localScale().x);
    }
    EXPECT_LT(lowest, 5.0f - s.rotationAmplitude * 0.5f);
    EXPECT_GT(highest, 5.0f + s.rotationAmplitude * 0.5f);
    EXPECT_GE(lowest, 5.0f - s.rotationAmplitude);
    EXPECT_LE(highest, 5.0f + s.rotationAmplitude);
    EXPECT_GT(biggest, 2.0f);
    // 24 + 18 = 42 frames have run at the first check and 63 at the second, so both depend on the
    // lengths of the wiggle and its pause.
    Frames(18);  // within the pause
    EXPECT_NEAR(5.0f, button_->transform().localRotation(), 1e-3f);
    Frames(21);  // into the next wiggle
    EXPECT_GT(std::fabs(button_->transform().localRotation() - 5.0f), 1.0f);

    animator_->SetBool("IsShake", false);
    // No frame runs after the parameter is cleared, so SetBool itself has to put back the exact
    // rest pose.
    EXPECT_EQ(5.0f, button_->transform().localRotation());
    EXPECT_EQ((engine::Vec2{2, 2}), button_->transform().localScale());
    Frames(30);
    EXPECT_EQ(5.0f, button_->transform().localRotation());
    EXPECT_EQ(nullptr, animator_->currentState());
}

TEST_F(AnimatorTest, AnUnknownParameterIsLoggedOnceAndIgnored) {
    // Earlier lines are dropped so that only the two calls below are counted.
    engine::Log::ClearHistory();
    animator_->SetBool("IsJump", true);
    animator_->SetBool("IsJump", true);
    EXPECT_FALSE(animator_->GetBool("IsJump"));
    int errors = 0;
    for (const engine::LogLine& line : engine::Log::History())
        errors +=
            line.level == engine::LogLevel::Error && line.text.find("IsJump") != std::string::npos;
    EXPECT_EQ(1, errors);
}

}  // namespace
