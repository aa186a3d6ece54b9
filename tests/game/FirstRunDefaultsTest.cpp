/*
 * The saved preferences left by a first launch are checked here, along with how existing ones are
 * completed. Each test stores some values or none, runs the game's and the shop's default steps,
 * and reads the preferences back.
 */
#include "data/SaveKeys.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "shop/ShopController.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::StoredKind;
using engine::StoredValue;

namespace {

class FirstRunDefaultsTest : public testing_support::EngineFixture {
protected:
    // Both steps are called directly, the game's first and then the shop's, without running a
    // frame.
    void RunBothSteps() {
        GameObject* go = GameObject::Create("GameController");
        go->AddComponent<GameController>()->CheckPlayerPref();
        go->AddComponent<ShopController>()->CheckSavedDataShop();
    }
    static StoredValue Int(const char* key, int v) { return {key, StoredKind::Int, v, ""}; }
    static StoredValue Text(const char* key, const char* v) {
        return {key, StoredKind::String, 0, v};
    }
};

TEST_F(FirstRunDefaultsTest, FreshInstallGetsEveryDefault) {
    RunBothSteps();
    // The list is in key order and compared as a whole, so an extra, missing or misplaced entry
    // fails too.
    std::vector<StoredValue> expected = {
        Int("coin", 0),
        Int("current_bg", 0),
        Int("current_car", 0),
        Int("current_smoke", 0),
        Int("level", 1),
        Int("playedLevel", 1),
        Text("purchased_bg", "0"),
        Text("purchased_car", "0"),
        Text("purchased_smoke", "0"),
        Int("rate", 0),
        Int("sound", 1),
        Int("total_inter_ads", 0),
        Int("total_rewarded_ads", 0),
        Int("vibrate", 1),
    };
    EXPECT_EQ(PlayerPrefs::All(), expected);
}

TEST_F(FirstRunDefaultsTest, SavedLevelWithoutPlayedLevelCountsTheLevelAsNotYetPlayed) {
    PlayerPrefs::SetInt("level", 12);
    RunBothSteps();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    // 12 - 1 = 11. A fresh install, with no saved level, gets 1 for both instead.
    EXPECT_EQ(PlayerPrefs::GetInt("playedLevel"), 11);
}

TEST_F(FirstRunDefaultsTest, ExistingValuesAreNeverOverwritten) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetInt("playedLevel", 7);
    // A stored 0 counts as a value and must not be replaced by the default of 1.
    PlayerPrefs::SetInt("sound", 0);
    PlayerPrefs::SetInt("coin", 350);
    PlayerPrefs::SetString("purchased_car", "0+3+5");
    PlayerPrefs::SetInt("current_car", 3);
    RunBothSteps();
    // Stays 7; deriving it from the level would give 6.
    EXPECT_EQ(PlayerPrefs::GetInt("playedLevel"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 350);
    EXPECT_EQ(PlayerPrefs::GetString("purchased_car"), "0+3+5");
    EXPECT_EQ(PlayerPrefs::GetInt("current_car"), 3);
}

}  // namespace
