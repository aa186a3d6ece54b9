// The game controller's level set-ups when they meet: one runs at a time whichever kind, an
// answer of a set-up that was overtaken places nothing, and a level placed finds no other
// level beside it. The scene built from the shipped assets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/SaveKeys.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using engine::PlayerPrefs;

class LevelSetupOverlapTest : public game_test::GameSceneFixture {
protected:
    LevelSetupOverlapTest() {
        engine::Application::SetReachabilityOverride(true);
        game_->initGameController();
        ServeLevels({{3, Shipped(3)}, {10, Shipped(10)}, {12, Shipped(12)}},
                    {{1, "prefabs/levels/bonus-1.json"}});
    }
    ~LevelSetupOverlapTest() override {
        engine::Application::SetReachabilityOverride(std::nullopt);
    }

    // Level objects standing in the scene (not on their way out).
    int LevelsInScene() const {
        int n = 0;
        for (LevelController* c : engine::GameObject::FindObjectsOfType<LevelController>(true))
            n += !c->gameObject().isDestroying();
        return n;
    }
    // Frames until nothing is being set up, counting the distinct level objects placed.
    int PlacedWithin(int frames) {
        std::set<engine::GameObject*> placed;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (engine::GameObject* now = game_->currentLevelGO.get()) placed.insert(now);
        }
        return static_cast<int>(placed.size());
    }
    static int Logged(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::History())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
};

// A bonus set-up used to run beside a normal one: each placed its level and only the last was
// taken down by the next load.
TEST_F(LevelSetupOverlapTest, ANormalAndABonusSetUpNeverRunTogether) {
    const struct {
        const char* name;
        bool bonusFirst;
    } orders[] = {{"normal, then bonus", false}, {"bonus, then normal", true}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        engine::Log::ClearHistory();
        PlayerPrefs::SetInt(SaveKeys::kLevel, 10);
        if (order.bonusFirst) {
            game_->SetupBonusScene(false);
            game_->SetupScene(false);
        } else {
            game_->SetupScene(false);
            game_->SetupBonusScene(false);
        }
        EXPECT_EQ(PlacedWithin(10), 1);
        EXPECT_EQ(LevelsInScene(), 1);
        EXPECT_FALSE(game_->c_SetupScene.IsRunning());
        EXPECT_EQ(Logged("Doing setup scene, don't start another coroutine"), 1);
        auto* level = game_->currentLevelGO.get()->GetComponent<LevelController>();
        EXPECT_EQ(level->isLevelBonus, order.bonusFirst);
    }
}

TEST_F(LevelSetupOverlapTest, TheAnswersOfAnOvertakenSetUpPlaceNothing) {
    PlayerPrefs::SetInt(SaveKeys::kLevel, 3);
    game_->SetupScene(false);
    // Its handle goes (the routine stopped from elsewhere) while its loads are on their way;
    // a new set-up starts.
    game_->c_SetupScene.Stop();
    PlayerPrefs::SetInt(SaveKeys::kLevel, 12);
    engine::Log::ClearHistory();
    game_->SetupScene(false);
    EXPECT_EQ(PlacedWithin(10), 1);
    EXPECT_EQ(LevelsInScene(), 1);
    EXPECT_EQ(game_->currentLevelGO.get()->name(), "Level 12");
    EXPECT_GE(Logged("A level set-up ended after a newer one began; its level is not placed"), 1);
}

TEST_F(LevelSetupOverlapTest, ALevelLeftInTheSceneGoesWhenTheNextIsPlaced) {
    PlayerPrefs::SetInt(SaveKeys::kLevel, 3);
    game_->SetupScene(false);
    ASSERT_EQ(PlacedWithin(10), 1);
    // Standing beside the level on screen, where only one belongs.
    engine::GameObject* stray = engine::GameObject::Create(
        "Stray level", game_->currentLevelGO.get()->transform().parent());
    stray->AddComponent<LevelController>();
    ASSERT_EQ(LevelsInScene(), 2);
    engine::Log::ClearHistory();
    game_->SetupScene(false);
    PlacedWithin(10);
    EXPECT_EQ(LevelsInScene(), 1);
    EXPECT_EQ(Logged("A level object (Stray level) was still in the scene when the next level "
                     "was placed; removed"),
              1);
}

}  // namespace
