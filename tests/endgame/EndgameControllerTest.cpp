/*
 * Checks the sums and the frame-by-frame counting of the endgame rewards: the random base reward,
 * the multiplier bands under the slider, the slider's swing, and the coroutines that count up the
 * coins and the progress percentage. The tests set the controller's public fields, call one
 * routine directly and read the result from the widgets or from PlayerPrefs. The coroutine tests
 * record every frame, because when a value appears matters as much as the value itself.
 */
#include "endgame/EndgameController.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string>
#include <vector>

#include "data/SaveKeys.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The controller alone, with the texts, picture and slider its routines write.
class EndgameControllerTest : public testing_support::EngineFixture {
protected:
    // The widgets are attached before the first frame, so the controller never runs a frame with
    // these pointers unset.
    EndgameControllerTest() {
        endgame_ = GameObject::Create("endgameController")->AddComponent<EndgameController>();
        auto text = [](const std::string& name) {
            return engine::RectTransform::Create(name)->gameObject().AddComponent<engine::Text>();
        };
        endgame_->invText = text("invText");
        endgame_->progressRewardText = text("progressRewardText");
        endgame_->coinAdsText = text("coinAdsText");
        endgame_->progressRewardImage = engine::RectTransform::Create("progressRewardImage")
                                            ->gameObject()
                                            .AddComponent<engine::UiImage>();
        auto* slider = engine::RectTransform::Create("sliderRandom")
                           ->gameObject()
                           .AddComponent<engine::Slider>();
        // The range of -3 to 3 is exactly what a swing of three times the sine can reach.
        slider->minValue = -3.0f;
        slider->maxValue = 3.0f;
        endgame_->sliderRandom = slider;
        Frames(1);
    }

    // What `text` shows after each frame while `frames` frames run.
    std::vector<std::string> Watch(engine::Text* text, int frames) {
        // Entry 0 is the text after the first frame. A caller that also wants the text before it
        // must read that itself, as the percentage test does.
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            seen.push_back(text->text);
        }
        return seen;
    }

    EndgameController* endgame_ = nullptr;
};

TEST_F(EndgameControllerTest, TheBaseRewardExcludesItsMaximum) {
    endgame_->minCoinPerGame = 10;
    endgame_->maxCoinPerGame = 20;
    std::set<int> seen;
    // With ten equally likely values, the chance that 2000 draws miss one of them is about ten
    // times 0.9 to the power 2000, far too small to make the test flaky.
    for (int i = 0; i < 2000; ++i)
        seen.insert(endgame_->CoinRewardPerGame());
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 10u);
    // With minimum and maximum equal the range holds no value, and the minimum is paid.
    endgame_->maxCoinPerGame = 10;
    EXPECT_EQ(endgame_->CoinRewardPerGame(), 10);
}

struct BandCase {
    float value;
    int multiplier;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.value << " pays x" << c.multiplier;
}

class MultiplierBandTest : public EndgameControllerTest,
                           public testing::WithParamInterface<BandCase> {};

TEST_P(MultiplierBandTest, TheFirstBandThatHoldsPays) {
    // The bands are nested, all starting at 0, so 0.5 lies inside all four. It pays 5 only because
    // the narrowest band is tried first; the reverse order would pay 2 everywhere.
    endgame_->x5Range = {0.0f, 0.5f};
    endgame_->x4Range = {0.0f, 1.25f};
    endgame_->x3Range = {0.0f, 2.0f};
    endgame_->x2Range = {0.0f, 2.75f};
    EXPECT_EQ(endgame_->MultiplierAt(GetParam().value), GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(Edges, MultiplierBandTest,
                         testing::Values(BandCase{0.0f, 5}, BandCase{0.5f, 5}, BandCase{-0.5f, 5},
                                         BandCase{0.51f, 4}, BandCase{1.25f, 4}, BandCase{-1.3f, 3},
                                         BandCase{2.0f, 3}, BandCase{2.75f, 2}, BandCase{-2.75f, 2},
                                         BandCase{2.8f, 0}, BandCase{-3.0f, 0}));

TEST_F(EndgameControllerTest, BeyondTheLastBandTheLastAmountStays) {
    endgame_->x2Range = {0.0f, 2.5f};
    endgame_->currentReward = 30;
    endgame_->sliderRandom->SetValue(0.0f);
    endgame_->CheckBonusCoinShow();
    // The needle at 0 pays five times 30, which is 150. At 2.9 it is past the x2 band, and the
    // amount stays at 150 instead of dropping to 0. At -2.4 it is back inside and pays 2 x 30 =
    // 60.
    EXPECT_EQ(endgame_->currentAdsReward, 150);
    endgame_->sliderRandom->SetValue(2.9f);
    endgame_->CheckBonusCoinShow();
    EXPECT_EQ(endgame_->currentAdsReward, 150);
    EXPECT_EQ(endgame_->coinAdsText->text, "150");
    endgame_->sliderRandom->SetValue(-2.4f);
    endgame_->CheckBonusCoinShow();
    EXPECT_EQ(endgame_->coinAdsText->text, "60");
}

TEST_F(EndgameControllerTest, TheSliderSwingsThreeTimesTheSineOfItsSpeed) {
    endgame_->speedRandom = 2.0f;
    endgame_->DoSlideRandom(0.25);
    // The argument is the time itself, not a step to add: 2 x 0.25 gives the sine of 0.5, and the
    // later call with 3.0 gives the sine of 6, not of 6.5.
    EXPECT_NEAR(endgame_->sliderRandom->value(), 3.0f * std::sin(0.5f), 1e-5f);
    endgame_->DoSlideRandom(3.0);
    EXPECT_NEAR(endgame_->sliderRandom->value(), 3.0f * std::sin(6.0f), 1e-5f);
}

TEST_F(EndgameControllerTest, CountingThirtySevenOntoAHundredSavesOnceAtTheEnd) {
    PlayerPrefs::SetInt(SaveKeys::kCoin, 100);
    // The first pass runs inside StartCoroutine, so "100" is on show before any frame. Index i
    // therefore holds pass i + 1.
    endgame_->StartCoroutine(endgame_->IncreaseCoin(37));
    std::vector<std::string> seen = {endgame_->invText->text};
    std::vector<int> saved = {PlayerPrefs::GetInt(SaveKeys::kCoin)};
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        seen.push_back(endgame_->invText->text);
        saved.push_back(PlayerPrefs::GetInt(SaveKeys::kCoin));
    }
    // One pass a frame: 100, 101, ... and 137 already in the 50th pass (ceiling of 0.74 x 49).
    EXPECT_EQ(seen[0], "100");
    EXPECT_EQ(seen[1], "101");
    EXPECT_EQ(seen[49], "137");
    EXPECT_EQ(seen.back(), "137");
    // The text already reads 137 here while the stored total is still 100: the save follows the
    // count and is not part of each step.
    EXPECT_EQ(saved[49], 100);
    EXPECT_EQ(saved.back(), 137);
}

TEST_F(EndgameControllerTest, AThirdOfTheWayShowsNoughtOneAndThirtyThreePercent) {
    endgame_->StartCoroutine(endgame_->RewardProgressRun(1.0f / 3.0f));
    std::vector<std::string> seen = {endgame_->progressRewardText->text};
    for (const std::string& text : Watch(endgame_->progressRewardText, 60))
        seen.push_back(text);
    // The first step is a fiftieth of a third, about 0.67 percent, which rounds to 1%. The text
    // ends on a whole 33%, while the picture's fill keeps the exact third.
    EXPECT_EQ(seen[0], "0%");
    EXPECT_EQ(seen[1], "1%");
    EXPECT_EQ(seen[50], "33%");
    EXPECT_EQ(seen.back(), "33%");
    EXPECT_NEAR(endgame_->progressRewardImage->fillAmount, 1.0f / 3.0f, 1e-6f);
}

TEST(EndgamePercentTest, WholePercentsRoundHalvesUp) {
    EXPECT_EQ(EndgameController::PercentText(0.0f), "0%");
    EXPECT_EQ(EndgameController::PercentText(0.4f), "40%");
    // 0.125 is exact in binary, so this is a true half: 12.5 goes up to 13, where rounding to even
    // would give 12.
    EXPECT_EQ(EndgameController::PercentText(0.125f), "13%");
    EXPECT_EQ(EndgameController::PercentText(1.0f), "100%");
}

TEST(EndgameNeedleTest, AnglesFoldAndSliderValuesLoseTheirSign) {
    // An angle beyond the half turn folds back, 360 - 270 = 90; 179 is below it and stays as it
    // is.
    EXPECT_EQ(EndgameController::angleConvertPos(270.0f), 90.0f);
    EXPECT_EQ(EndgameController::angleConvertPos(179.0f), 179.0f);
    EXPECT_EQ(EndgameController::sliderConvertValue(-2.5f), 2.5f);
}

}  // namespace
