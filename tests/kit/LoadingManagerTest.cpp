/*
 * Checks how the loading bar fills, stops early and reports its end. The fixture builds a popup
 * with a slider and a label, hands them to a LoadingManager and leaves it idle until Start calls
 * Init with a callback that records its calls. Tests then step the virtual clock, mark conditions
 * as done or stop the bar, and compare the slider, the popup, the log and the recorded callback.
 */
#include "kit/LoadingManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/kit/KitFixture.h"

namespace {

using Kestrin::LoadingManager;

class LoadingManagerTest : public kit_testing::KitFixture {
protected:
    // A manager over a bar of 0..100 with two conditions and 5 seconds to fill, not started.
    LoadingManagerTest() {
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        popup_ =
            &engine::RectTransform::Create("_loadingPopUp", &canvas->transform())->gameObject();
        auto* barRect = engine::RectTransform::Create("_loading", &popup_->transform());
        bar_ = barRect->gameObject().AddComponent<engine::Slider>();
        // With a maximum of 100 the slider's value reads directly as a percentage in the tests.
        bar_->maxValue = 100.0f;
        auto* label = engine::RectTransform::Create("_loadingText", &popup_->transform());
        text_ = label->gameObject().AddComponent<engine::Text>();

        engine::GameObject* object = engine::GameObject::Create("LoadingManager");
        // The object stays inactive until the fields below are set, so activating it finds the
        // complete configuration. Auto start is off, which leaves the moment of starting to Start.
        object->SetActive(false);
        manager_ = object->AddComponent<LoadingManager>();
        manager_->_isLoadingAutoStart = false;
        manager_->_numberCondition = 2;
        manager_->_maxTimeLoading = 5.0f;
        manager_->_loadingPopUp = popup_;
        manager_->_loading = bar_;
        manager_->_loadingText = text_;
        object->SetActive(true);
    }

    // Counts the calls as well as keeping the conditions, so a test can tell a repeated end from a
    // single one.
    void Start() {
        manager_->Init([this](const std::vector<bool>& conditions) {
            ++doneCalls_;
            doneWith_ = conditions;
        });
    }

    engine::GameObject* popup_ = nullptr;
    engine::Slider* bar_ = nullptr;
    engine::Text* text_ = nullptr;
    LoadingManager* manager_ = nullptr;
    int doneCalls_ = 0;
    std::vector<bool> doneWith_;
};

TEST_F(LoadingManagerTest, WithNoConditionDoneTheBarFillsInItsTimeAndEndsOnce) {
    Start();
    Seconds(2.5);
    // Half of the 5 seconds gives 50 percent; the tolerance allows for time passing in whole
    // frames.
    EXPECT_NEAR(50.0f, bar_->value(), 1.0f);
    EXPECT_EQ('%', text_->text.back());
    EXPECT_EQ(0, doneCalls_);
    // This brings the total to 5.1 seconds, just past the fill time.
    Seconds(2.6);
    EXPECT_EQ(100.0f, bar_->value());
    EXPECT_EQ("100.0%", text_->text);
    EXPECT_EQ(1, doneCalls_);
    // Both conditions are still false, which shows that time alone ended the bar.
    EXPECT_EQ((std::vector<bool>{false, false}), doneWith_);
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_TRUE(Logged("[3rdLib]==>Loading Done!<=="));
    Seconds(1.0);
    EXPECT_EQ(1, doneCalls_);
}

// The two-condition gate: the first leaves the bar running, the second fills the rest in 0.2 s.
TEST_F(LoadingManagerTest, TheSecondOfTwoConditionsFillsTheRestInAFifthOfASecond) {
    Start();
    Seconds(1.0);
    manager_->DoneCondition(0);
    // One condition of two must not shorten the fill time. At 1.5 of 5 seconds the bar is
    // therefore still on its normal course, at 30 percent.
    EXPECT_EQ(5.0f, manager_->_maxTimeLoading);
    Seconds(0.5);
    EXPECT_NEAR(30.0f, bar_->value(), 1.0f);
    EXPECT_EQ(0, doneCalls_);

    manager_->DoneCondition(1);
    EXPECT_TRUE(Logged("[3rdLib]==> All condition is done! stop loading! <=="));
    EXPECT_TRUE(Logged("[3rdLib]==> Force stop loading! <=="));
    EXPECT_FLOAT_EQ(LoadingManager::kForceStopSeconds, manager_->_maxTimeLoading);
    Frames(6);  // 0.1 s: about half of the rest
    // From about 30, half of the remaining 70 brings the bar near 65, so it must be past 55 but
    // not yet full.
    EXPECT_GT(bar_->value(), 55.0f);
    EXPECT_LT(bar_->value(), 100.0f);
    // Together with the six frames before, this makes 13 frames, or about 0.217 seconds.
    Frames(7);  // past 0.2 s
    EXPECT_EQ(100.0f, bar_->value());
    EXPECT_EQ(1, doneCalls_);
    EXPECT_EQ((std::vector<bool>{true, true}), doneWith_);
    Seconds(1.0);
    EXPECT_EQ(1, doneCalls_);
}

TEST_F(LoadingManagerTest, AnUnknownConditionIdIsAnErrorAndChangesNothing) {
    Start();
    Seconds(1.0);
    const float before = bar_->value();
    // With two conditions the valid ids are 0 and 1. The list tries one far above, the first one
    // past the end and a negative one.
    for (int id : {5, 2, -1}) {
        // Clearing the history on each turn makes every id log its own error; otherwise the first
        // error would satisfy the later checks.
        engine::Log::ClearHistory();
        manager_->DoneCondition(id);
        EXPECT_TRUE(LoggedError(
            "[3rdLib]==> ID condition not exist, check number of conditon on inspector! <=="))
            << id;
    }
    EXPECT_EQ((std::vector<bool>{false, false}), manager_->_conditionDone);
    EXPECT_EQ(5.0f, manager_->_maxTimeLoading);
    EXPECT_EQ(before, bar_->value());
}

TEST_F(LoadingManagerTest, AConditionAfterTheBarIsNearlyFullIsOnlyAWarning) {
    Start();
    // By 5.2 seconds the bar is full, so the condition comes too late: it is reported and the
    // flags stay as they were.
    Seconds(5.2);
    manager_->DoneCondition(0);
    EXPECT_TRUE(Logged("[3rdLib]==> Loading already stop, maybe check your game flow! <=="));
    EXPECT_EQ((std::vector<bool>{false, false}), manager_->_conditionDone);
}

TEST_F(LoadingManagerTest, AThrowingDoneCallbackIsLoggedAndTheOthersStillRun) {
    Start();
    int later = 0;
    // This callback is added between two that count, so the exception has to be contained for the
    // last one to run.
    manager_->AddOnDoneLoading([](const std::vector<bool>&) { throw std::runtime_error("boom"); });
    manager_->AddOnDoneLoading([&](const std::vector<bool>&) { ++later; });
    Seconds(5.2);
    EXPECT_EQ(1, doneCalls_);
    EXPECT_EQ(1, later);
    EXPECT_TRUE(LoggedError("[3rdLib]==> callback ondone loading error: boom <=="));
    // Once the bar is full a new callback runs at once.
    manager_->AddOnDoneLoading([&](const std::vector<bool>&) { ++later; });
    // No frame is stepped after the callback is added, so it must have run inside
    // AddOnDoneLoading.
    EXPECT_EQ(2, later);
}

TEST_F(LoadingManagerTest, StoppingTwiceChangesNothingTheSecondTime) {
    Start();
    Seconds(1.0);
    manager_->StopLoading();
    // The value left by the first stop is kept for comparison, and the log is cleared so that its
    // message cannot be mistaken for one from the second call.
    const float rest = manager_->_loadingMaxvalue;
    engine::Log::ClearHistory();
    manager_->StopLoading();
    EXPECT_EQ(rest, manager_->_loadingMaxvalue);
    EXPECT_FALSE(Logged("[3rdLib]==> Force stop loading! <=="));
}

}  // namespace
