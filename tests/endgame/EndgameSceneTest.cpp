// The end-of-level flow on the game scene as the scene builder makes it, with a reward track and
// levels chosen by the test and a mediation adapter driven by hand.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include <string>
#include <vector>

#include "ads/AdsMediationController.h"
#include "endgame/EndgameController.h"
#include "endgame/LevelRewardData.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace {

using engine::PlayerPrefs;
using testing_support::FakeAdsMediation;

// Saved values that count the writes of each key on the way to the store below.
class CountingStore final : public engine::KeyValueStore {
public:
    explicit CountingStore(engine::KeyValueStore& inner) : inner_(inner) {}
    int Writes(std::string_view key) const {
        int n = 0;
        for (const std::string& k : writes_)
            n += k == key;
        return n;
    }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t value) const override {
        return inner_.GetInt(key, value);
    }
    void SetInt(std::string_view key, int32_t value) override {
        writes_.emplace_back(key);
        inner_.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view value) const override {
        return inner_.GetString(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        writes_.emplace_back(key);
        inner_.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    // A batch is one write of each key it holds.
    void Commit(const engine::SaveBatch& batch) override {
        for (const auto& write : batch.writes())
            writes_.push_back(write.key);
        inner_.Commit(batch);
    }
    std::vector<engine::StoredValue> All() const override { return inner_.All(); }

private:
    engine::KeyValueStore& inner_;
    std::vector<std::string> writes_;
};

LevelRewardData Track(std::initializer_list<int> levels) {
    LevelRewardData data;
    for (int level : levels) {
        LevelReward reward;
        reward.itemReward.type = RewardType::Car;
        reward.itemReward.id = 1;
        data.levelRewards.emplace_back(level, reward);
    }
    return data;
}

class EndgameSceneTest : public game_test::GameSceneFixture {
protected:
    EndgameSceneTest() : counting_(*PlayerPrefs::Installed()) {
        AdsMediationController::ResetStaticsForTests();
        FakeAdsMediation::InstallInto(fake_);
        AdsMediationController::Instance();
        PlayerPrefs::Install(&counting_);
        game_->CheckPlayerPref();
        // Rated already: the rating prompt of every fifth level stays away.
        PlayerPrefs::SetInt("rate", 5);
        endgame_ = game_->endgameController;
        // Every level the tests reach plays the first level's layout.
        ServeLevels({{9, Shipped(1)},
                     {10, Shipped(1)},
                     {11, Shipped(1)},
                     {19, Shipped(1)},
                     {20, Shipped(1)}},
                    {{1, "prefabs/levels/bonus-1.json"}, {2, "prefabs/levels/bonus-1.json"}});
    }
    ~EndgameSceneTest() override {
        PlayerPrefs::Install(&inner());
        AdsMediationController::SetAdapterFactory(nullptr);
        AdsMediationController::ResetStaticsForTests();
    }
    engine::KeyValueStore& inner() { return *store_; }

    // Wins the level on screen and declines the coins (no interstitial is loaded), watching
    // which end-of-level panels open on the way until the next level or an offer is up.
    void WinAndDecline(double seconds = 8.0) {
        game_->SetState(GameState::WIN);
        Seconds(3.6);
        ASSERT_TRUE(endgame_->declineButton->interactable);
        endgame_->declineButton->onClick.Invoke();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            claimOpened_ = claimOpened_ || endgame_->panelRewardClaim->activeSelf();
            bonusOpened_ = bonusOpened_ || endgame_->panelAskLevelBonus->activeSelf();
        }
    }

    engine::KeyValueStore* store_ = PlayerPrefs::Installed();
    CountingStore counting_;
    FakeAdsMediation* fake_ = nullptr;
    EndgameController* endgame_ = nullptr;
    bool claimOpened_ = false;
    bool bonusOpened_ = false;
};

struct OfferCase {
    const char* name;
    int level;
    bool bonus;  // the level won is the bonus level set up at `level`
    bool offersBonus;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class EndgameOfferTest : public EndgameSceneTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(EndgameOfferTest, LevelsBeforeABonusAndBonusLevelsNeverOfferTheirItem) {
    const OfferCase& c = GetParam();
    // Every level of these cases carries an item.
    endgame_->levelRewardData = std::make_shared<LevelRewardData>(Track({2, 9, 10, 19, 20}));
    ASSERT_NE(Load(c.level, c.bonus), nullptr);
    WinAndDecline();
    EXPECT_FALSE(claimOpened_);
    EXPECT_EQ(bonusOpened_, c.offersBonus);
    if (!c.offersBonus) {
        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        EXPECT_EQ(game_->currentLevel(), c.bonus ? c.level : c.level + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EndgameOfferTest,
                         testing::Values(OfferCase{"Nine", 9, false, true},
                                         OfferCase{"Nineteen", 19, false, true},
                                         OfferCase{"BonusAtTen", 10, true, false},
                                         OfferCase{"BonusAtTwenty", 20, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndgameSceneTest, ANormalRewardLevelOffersItsItem) {
    endgame_->levelRewardData = std::make_shared<LevelRewardData>(Track({2, 10}));
    ASSERT_NE(Load(10), nullptr);
    WinAndDecline(4.0);
    EXPECT_TRUE(claimOpened_);
    EXPECT_FALSE(bonusOpened_);
}

TEST_F(EndgameSceneTest, AnItemMissingFromTheCatalogueIsNeverOfferedNorSaved) {
    LevelRewardData track = Track({2, 10});
    track.levelRewards[1].second.itemReward.id = 999;
    endgame_->levelRewardData = std::make_shared<LevelRewardData>(track);
    ASSERT_NE(Load(10), nullptr);
    const std::string owned = PlayerPrefs::GetString("purchased_car");
    WinAndDecline(4.0);
    EXPECT_FALSE(claimOpened_);
    EXPECT_EQ(game_->currentLevel(), 11);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    EXPECT_EQ(PlayerPrefs::GetString("purchased_car"), owned);
}

TEST_F(EndgameSceneTest, TheOfferAfterLevelNineteenCostsARewardedAdvert) {
    ASSERT_NE(Load(19), nullptr);
    WinAndDecline(4.0);
    ASSERT_TRUE(endgame_->panelAskLevelBonus->activeSelf());
    EXPECT_FALSE(endgame_->freeTag->activeSelf());
    Seconds(0.6);
    ASSERT_TRUE(endgame_->ToBonusLevelButton->interactable);
    // No advert loaded: a notice, and the offer stays.
    endgame_->ToBonusLevelButton->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(game_->noAdsAvailableText->gameObject().activeSelf());
    EXPECT_TRUE(endgame_->panelAskLevelBonus->activeSelf());
    fake_->rewardedAvailable = true;
    endgame_->ToBonusLevelButton->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(std::count(fake_->calls.begin(), fake_->calls.end(), "show_rewarded:Level_Bonus"), 1);
    // Earned: the bonus level of level 20 follows.
    fake_->InvokeOnRewardedSuccess();
    Seconds(5.0);
    fake_->InvokeOnRewardedClosed();
    Seconds(2.0);
    EXPECT_EQ(game_->currentLevel(), 20);
    EXPECT_TRUE(game_->isBonusGameEnd());
}

TEST_F(EndgameSceneTest, AWinWritesTheCoinBalanceOnce) {
    ASSERT_NE(Load(11), nullptr);
    PlayerPrefs::SetInt("coin", 500);
    const int before = counting_.Writes("coin");
    WinAndDecline(4.0);
    EXPECT_EQ(counting_.Writes("coin") - before, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 500 + endgame_->currentReward);
}

TEST_F(EndgameSceneTest, ABonusLevelPaysFiftyAndItsAdvertTwoToFiveTimesThat) {
    ASSERT_NE(Load(10, true), nullptr);
    game_->SetState(GameState::WIN);
    Seconds(1.6);
    EXPECT_EQ(endgame_->currentReward, 50);
    EXPECT_FALSE(endgame_->grayRewardImage->gameObject().activeInHierarchy());
    EXPECT_FALSE(endgame_->rewardSlot->activeSelf());
    for (float value : {0.0f, 1.0f, 2.0f, 2.9f}) {
        endgame_->sliderRandom->SetValue(value);
        endgame_->CheckBonusCoinShow();
        EXPECT_EQ(endgame_->currentAdsReward, 50 * endgame_->MultiplierAt(value));
    }
    EXPECT_EQ(endgame_->MultiplierAt(0.0f), 5);
    EXPECT_EQ(endgame_->MultiplierAt(2.9f), 2);
}

}  // namespace
