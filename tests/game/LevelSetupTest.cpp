/*
 * Sets levels up in the fixture's game scene and checks what a player would then see: the tile set
 * of the ground, the level's own and the bought background layers, the buttons, the level label
 * and the game state. Each test first tells the fixture which levels are served, then loads
 * through it and reads the GameController's public parts. The helpers turn tile sets and sprite
 * layers into plain numbers and names, so that a failure shows what was drawn. Several tests load
 * repeatedly in one scene, so what an earlier load left behind is part of what they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shop/BackgroundData.h"
#include "shop/ButtonFX.h"
#include "shop/ShopController.h"
#include "tests/game/GameSceneFixture.h"

namespace game_test {
namespace {

using engine::PlayerPrefs;

// Levels set up in the game scene: their ground, the backgrounds, the buttons and the state.
class LevelSetupTest : public GameSceneFixture {
protected:
    static std::vector<engine::Tilemap*> Ground(LevelController* level) {
        return level->gameObject().GetComponentsInChildren<engine::Tilemap>(true);
    }
    // The index in the game's tile sets that every tile map of the level shows; -1 when the
    // level keeps a set of its own, -2 when its maps disagree.
    int TileSetIndex(LevelController* level) const {
        // The indices go into a set, so maps that agree leave one entry. Maps showing sets 0 and 1
        // leave {0, 1} and give -2; a level without tile maps leaves the set empty and gives -2 as
        // well.
        std::set<int> found;
        for (engine::Tilemap* map : Ground(level)) {
            const auto& sets = game_->tileSetMaps;
            auto it = std::find_if(sets.begin(), sets.end(),
                                   [map](const auto& set) { return set.get() == map->tileSet(); });
            found.insert(it == sets.end() ? -1 : static_cast<int>(it - sets.begin()));
        }
        return found.size() == 1 ? *found.begin() : -2;
    }
    // A switched-off layer reads as "(hidden)" whatever sprite it still holds, so one comparison
    // covers both visibility and picture.
    static std::string Shown(const engine::SpriteRenderer* layer) {
        return layer->gameObject().activeSelf() ? layer->sprite.name() : "(hidden)";
    }
};

TEST_F(LevelSetupTest, LevelTenKeepsItsOwnGround) {
    ServeLevels({{10, Shipped(10)}});
    ASSERT_EQ(game_->tileSetMaps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        LevelController* level = Load(10);
        ASSERT_TRUE(level);
        ASSERT_FALSE(Ground(level).empty());
        EXPECT_EQ(TileSetIndex(level), -1);
    }
}

TEST_F(LevelSetupTest, AboveLevelTenTheGroundIsDrawnFromEveryTileSetButTheLast) {
    ServeLevels({{11, Shipped(11)}});
    ASSERT_EQ(game_->tileSetMaps.size(), 3u);
    std::set<int> drawn;
    // The choice is random, so one load proves little. If both sets are equally likely, 30 loads
    // miss one of them about once in 500 million runs. A -1 or -2 from any load would stay in the
    // set and fail the comparison too.
    for (int i = 0; i < 30; ++i) {
        LevelController* level = Load(11);
        ASSERT_TRUE(level);
        ASSERT_GE(Ground(level).size(), 2u);
        drawn.insert(TileSetIndex(level));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));

    // With a single set left there is nothing before the last one to draw from, and that set must
    // be used: index 0.
    game_->tileSetMaps.resize(1);
    LevelController* level = Load(11);
    ASSERT_TRUE(level);
    EXPECT_EQ(TileSetIndex(level), 0);
}

TEST_F(LevelSetupTest, TheShippedBackgroundRecordsCoverTheirLevelsAndLaterLevelsKeepTheLast) {
    const std::vector<int> numbers = {10, 11, 30, 31, 50, 51, 80, 81};
    Levels levels;
    // Every number is served the same level 1 content, so only the level number can change the
    // background.
    for (int n : numbers)
        levels[n] = Shipped(1);
    ServeLevels(levels);
    struct Step {
        int level;
        const char* far;  // the level's own layers: "<far>_l1" and "<far>_l2"
    };
    // The order matters, because level 81 has no background of its own: after 80 it shows the
    // sunset, after 10 the meadow. Loading it once could not tell a kept background from a fixed
    // one.
    const Step steps[] = {
        {10, "bg_meadow"}, {11, "bg_sunset"}, {30, "bg_sunset"},
        {31, "bg_meadow"}, {50, "bg_meadow"}, {51, "bg_sunset"},
        {80, "bg_sunset"}, {81, "bg_sunset"},  // past the last record: what was shown stays
        {10, "bg_meadow"}, {81, "bg_meadow"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        ASSERT_TRUE(Load(step.level));
        EXPECT_EQ(Shown(game_->backGroundL1), std::string(step.far) + "_l1");
        EXPECT_EQ(Shown(game_->backGroundL2), std::string(step.far) + "_l2");
    }
}

TEST_F(LevelSetupTest, ABoughtBackgroundCoversTheLevelsOwnOnNormalAndBonusLevels) {
    ServeLevels({{10, Shipped(1)}, {11, Shipped(1)}}, {{1, "prefabs/levels/bonus-1.json"}});
    const BackgroundData* bought = game_->shopController->getBackgroundData(2);
    ASSERT_NE(bought, nullptr);
    struct Case {
        int level;
        bool bonus;
        int currentBg;
    };
    // The case with 0 comes last on purpose: the bought layers are showing by then, so it proves
    // that they get hidden again.
    for (Case c : {Case{11, false, 2}, Case{10, true, 2}, Case{11, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.bonus ? " bonus" : "") + " current_bg " +
                     std::to_string(c.currentBg));
        PlayerPrefs::SetInt(SaveKeys::kCurrentBg, c.currentBg);
        ASSERT_TRUE(Load(c.level, c.bonus));
        bool shown = c.currentBg != 0;
        EXPECT_EQ(Shown(game_->backGroundPurchaseL1),
                  shown ? bought->backgroundSpriteUnder : "(hidden)");
        EXPECT_EQ(Shown(game_->backGroundPurchaseL2),
                  shown ? bought->backgroundSpriteUpper : "(hidden)");
        // The level's own layer is set even while a bought one covers it. The bonus level runs at
        // number 10 and so gets the meadow.
        EXPECT_EQ(Shown(game_->backGroundL1), c.level == 10 ? "bg_meadow_l1" : "bg_sunset_l1");
    }
}

TEST_F(LevelSetupTest, TheStateHoldsWhileALevelLoadsThenWaitsForALineWithRestartEnabled) {
    ServeLevels({{1, Shipped(1)}});
    ASSERT_TRUE(Load(1));
    auto* shake = game_->restartButton->gameObject().GetComponent<ButtonFX>();
    ASSERT_TRUE(shake);
    for (GameState before :
         {GameState::LOADING, GameState::WIN, GameState::POPUP, GameState::WAITDRAW}) {
        SCOPED_TRACE(GameStateName(before));
        game_->SetState(before);
        // The shake is started before each load, so the check below sees the set-up stop it at
        // once, before the level itself arrives.
        game_->SetRestartButtonShake();
        game_->TestSetLevel(1);
        EXPECT_EQ(game_->state(), before);  // the level arrives in a later frame
        EXPECT_FALSE(shake->isShaking);
        Frames(1);
        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        for (engine::Button* button :
             {game_->restartButton, game_->settingButton, game_->shopButton}) {
            EXPECT_TRUE(button->gameObject().activeSelf()) << button->gameObject().name();
            EXPECT_TRUE(button->interactable) << button->gameObject().name();
        }
        EXPECT_EQ(game_->levelText->text, "Level 1");
    }
}

TEST_F(LevelSetupTest, TheBonusOfferedAfterLevelNineLeadsOnToLevelTen) {
    ServeLevels({{9, Shipped(9)}, {10, Shipped(10)}}, {{1, "prefabs/levels/bonus-1.json"}});
    ASSERT_TRUE(Load(9));
    ASSERT_TRUE(game_->isNextLevelBonus());
    // A count other than zero makes the reset by the next level visible.
    game_->SetCurrentFailedAttemp(3);

    LevelController* bonus = Await([this] { game_->NextLevel(true); });
    ASSERT_TRUE(bonus);
    EXPECT_TRUE(bonus->isLevelBonus);
    EXPECT_EQ(game_->currentLevel(), 10);
    EXPECT_EQ(game_->currentFailedAttemp(), 0);
    EXPECT_FALSE(game_->PanelSkipLevel->activeSelf());

    // The number already became 10 when the bonus was set up, so leaving the bonus must not raise
    // it again: 9, then 10 for the bonus, then 10 for the normal level.
    LevelController* next = Await([this] { game_->NextLevel(false); });
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isLevelBonus);
    EXPECT_EQ(game_->currentLevel(), 10);
    EXPECT_EQ(game_->levelText->text, "Level 10");
}

}  // namespace
}  // namespace game_test
