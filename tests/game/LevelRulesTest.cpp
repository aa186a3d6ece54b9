#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/SaveKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "shop/ButtonFX.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using engine::GameObject;

// A level controller without cars, told directly what its cars do, under a game controller
// whose restart button shakes as the scene builder makes it; the local analytics service shows
// the pass and failure reports.
class LevelRulesTest : public testing_support::AnalyticsFixture {
protected:
    LevelRulesTest() {
        StartAnalytics();
        engine::PlayerPrefs::SetInt(SaveKeys::kLevel, 7);
        MakeLevel(false);
    }
    ~LevelRulesTest() override { GameController::OnPlay.Clear(); }

    // A fresh game controller and level, waiting for a line.
    void MakeLevel(bool bonus) {
        game_ = GameObject::Create("GameController")->AddComponent<GameController>();
        GameObject* button = GameObject::Create("restartButton");
        game_->restartButton = button->AddComponent<engine::Button>();
        animator_ = button->AddComponent<engine::Animator>();
        animator_->AddState(engine::AnimatorState::Shake("IsShake"));
        shake_ = button->AddComponent<ButtonFX>();
        shake_->btnAnim = animator_;
        GameObject* levelObject = GameObject::Create("Level 7");
        level_ = levelObject->AddComponent<LevelController>();
        level_->isLevelBonus = bonus;
        game_->currentLevelGO.reset(levelObject);
        game_->SetState(GameState::WAITDRAW);
        Frames(1);
    }
    void Drop() {
        GameObject::Destroy(&game_->gameObject());
        GameObject::Destroy(&game_->restartButton->gameObject());
        if (game_->currentLevelGO) GameObject::Destroy(game_->currentLevelGO.get());
        Frames(1);
    }
    // How many reports of that name have arrived, after the frames that deliver them.
    int Reports(const std::string& name) {
        Frames(3);
        auto names = EventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    static int Logged(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::History())
            n += line.text == text;
        return n;
    }
    bool Shaking() const { return shake_->isShaking && animator_->GetBool("IsShake"); }

    GameController* game_ = nullptr;
    LevelController* level_ = nullptr;
    engine::Animator* animator_ = nullptr;
    ButtonFX* shake_ = nullptr;
};

TEST_F(LevelRulesTest, EachArrivalCountsOneTargetAndOnlyTheLastOneWinsOnce) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus level" : "normal level");
        if (bonus) {
            Drop();
            MakeLevel(true);
        }
        const std::string passed = bonus ? "level_bonus_passed" : "level_passed";
        level_->SetTargetCount(2);
        game_->SetState(GameState::PLAY);

        level_->onHitTarget();
        EXPECT_EQ(level_->targetCount(), 1);
        EXPECT_EQ(game_->state(), GameState::PLAY);
        EXPECT_EQ(Reports(passed), 0);

        level_->onHitTarget();
        EXPECT_EQ(level_->targetCount(), 0);
        EXPECT_EQ(game_->state(), GameState::WIN);
        level_->onHitTarget();  // nothing is left to reach
        EXPECT_EQ(level_->targetCount(), 0);
        EXPECT_EQ(Reports(passed), 1);
        EXPECT_EQ(Logged("Change game state: WIN"), 1);
        engine::Log::ClearHistory();
    }
}

TEST_F(LevelRulesTest, AfterALostCarNothingWinsAndTheLevelIsLostTwoGameSecondsLater) {
    struct Row {
        float timeScale;
        bool bonus;
        const char* failed;
    };
    const Row rows[] = {{1.0f, false, "level_failed"}, {0.5f, true, "level_bonus_failed"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failed);
        Drop();
        MakeLevel(row.bonus);
        engine::Log::ClearHistory();
        level_->SetTargetCount(1);
        game_->SetState(GameState::PLAY);
        engine_.clock().SetTimeScale(row.timeScale);
        auto realSeconds = [&row](double game) { return game / row.timeScale; };

        level_->OnCarDestroyed();
        EXPECT_TRUE(level_->isHasCarDestroyed);
        EXPECT_EQ(Reports(row.failed), 1);  // at once
        Seconds(realSeconds(0.5));
        level_->OnCarDestroyed();  // a second car: the running timer is the only one
        level_->onHitTarget();     // the last goal reached after the loss
        EXPECT_EQ(level_->targetCount(), 0);
        EXPECT_EQ(game_->state(), GameState::PLAY);

        Seconds(realSeconds(1.35));
        EXPECT_EQ(game_->state(), GameState::PLAY);
        Seconds(realSeconds(0.2));
        EXPECT_EQ(game_->state(), GameState::LOSE);
        Seconds(realSeconds(3.0));
        EXPECT_EQ(Logged("Change game state: LOSE"), 1);
        EXPECT_EQ(Logged("Change game state: WIN"), 0);
        // Once from the timer, once more from the restart.
        EXPECT_EQ(Reports(row.failed), 2);
        EXPECT_EQ(game_->currentFailedAttemp(), 1);
        engine_.clock().SetTimeScale(1.0f);
    }
}

TEST_F(LevelRulesTest, TheRestartButtonShakesOnceTheCarsWereStuckForFiveSecondsOfPlay) {
    struct Step {
        GameState state;
        bool stuck;
        double seconds;
        bool shaking;  // afterwards
    };
    const Step steps[] = {
        {GameState::WAITDRAW, true, 10.0, false},  // no countdown before play
        {GameState::PLAY, true, 3.0, false},
        {GameState::PLAY, false, 1.0, false},
        {GameState::PLAY, true, 1.9, false},  // 4.9 s stuck in play, all told
        {GameState::PLAY, true, 0.2, true},
        {GameState::PLAY, false, 0.05, false},  // the cars move again
        {GameState::PLAY, true, 0.05, true},    // the countdown is never reset
        {GameState::WIN, false, 1.0, true},     // out of play nothing changes
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        if (game_->state() != step.state) game_->SetState(step.state);
        level_->isHasCarStuck = step.stuck;
        Seconds(step.seconds);
        EXPECT_EQ(Shaking(), step.shaking);
    }
}

}  // namespace
