/*
 * Drives the tester tools inside a built game scene: opening the panel by taps or keys, jumping to
 * a level, setting coins and resetting the shop, and last their absence when the switch is off.
 * The switch has to be set before the scene is built, which the order of the fixtures' base
 * classes ensures. The tests then invoke the controller's buttons and methods directly and read
 * the result from the game or from PlayerPrefs.
 */
#include "tools/TestPanelController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using engine::PlayerPrefs;

// Switches the panel on before the scene is built, and off again after.
struct WithTestPanel {
    explicit WithTestPanel(bool on) { TestPanelController::SetEnabledByCommandLine(on); }
    ~WithTestPanel() { TestPanelController::SetEnabledByCommandLine(false); }
};

// Bases are constructed in the order listed, so WithTestPanel must stay first: it sets the switch
// before GameSceneFixture's constructor runs and resets it only after that fixture is gone.
class TestPanelControllerTest : private WithTestPanel, public game_test::GameSceneFixture {
protected:
    TestPanelControllerTest() : WithTestPanel(true) {
        engine::Input::Install(&input_);
        engine_.AddSystem(&input_);
        ServeLevels({{1, Shipped(1)}, {3, Shipped(3)}});
        tools_ = engine::GameObject::FindObjectOfType<TestPanelController>();
        Frames(1);
    }
    // input_ is a member and dies before the base fixture does, so the engine and Input have to
    // let go of it here.
    ~TestPanelControllerTest() override {
        engine_.RemoveSystem(&input_);
        engine::Input::Install(nullptr);
    }
    bool Open() const { return tools_->Panel->activeSelf(); }
    // Lets gapSeconds pass after each tap, the last one included, so two calls in a row are also
    // kept apart by that gap.
    void Tap(int times, double gapSeconds) {
        for (int i = 0; i < times; ++i) {
            tools_->openPanelButton->onClick.Invoke();
            Seconds(gapSeconds);
        }
    }

    engine::InputState input_;
    TestPanelController* tools_ = nullptr;
};

TEST_F(TestPanelControllerTest, FiveQuickTapsOnTheTitleOrCtrlShiftDOpenIt) {
    ASSERT_NE(tools_, nullptr);
    EXPECT_FALSE(Open());
    Tap(4, 0.2);
    EXPECT_FALSE(Open());
    // Separates the four taps above from the next series, which would otherwise supply the fifth.
    Seconds(1);
    // Five taps 0.8 s apart take 3.2 s from first to last; at 0.2 s, as below, they take 0.8 s.
    Tap(5, 0.8);  // too slow
    EXPECT_FALSE(Open());
    Tap(5, 0.2);
    EXPECT_TRUE(Open());
    tools_->closePanelButton->onClick.Invoke();
    EXPECT_FALSE(Open());

    // D without its modifiers must do nothing.
    engine::Input::InjectKey("D", true);
    Frames(1);
    engine::Input::InjectKey("D", false);
    EXPECT_FALSE(Open());
    // The modifiers go down a frame before D, so D's press arrives while both are held. A left and
    // a right key are mixed on purpose: the side does not matter.
    engine::Input::InjectKey("Left Ctrl", true);
    engine::Input::InjectKey("Right Shift", true);
    Frames(1);
    engine::Input::InjectKey("D", true);
    Frames(1);
    for (const char* key : {"D", "Left Ctrl", "Right Shift"})
        engine::Input::InjectKey(key, false);
    EXPECT_TRUE(Open());
}

// The jump also closes the panel and empties the field, so the panel is opened again before the
// second jump. Levels 1 and 3 are the ones the fixture serves.
TEST_F(TestPanelControllerTest, TheJumpTakesATypedLevelAndMakesZeroLevelOne) {
    tools_->OpenPanel(true);
    tools_->levelField->SetText("3");
    Await([&] { tools_->GoLevelButton->onClick.Invoke(); });
    EXPECT_EQ(game_->currentLevel(), 3);
    EXPECT_FALSE(Open());
    EXPECT_EQ(tools_->levelField->text(), "");
    tools_->OpenPanel(true);
    Await([&] { tools_->GoToLevel(0); });
    EXPECT_EQ(game_->currentLevel(), 1);
}

TEST_F(TestPanelControllerTest, CoinsAreSetOnlyToANonNegativeWholeNumber) {
    PlayerPrefs::SetInt("coin", 40);
    tools_->OpenPanel(true);
    tools_->coinField->SetText("250");
    tools_->SetCoinButton->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 250);
    // A refused value leaves the stored 250 untouched, be it a negative number or text that is no
    // number; 0 is accepted, so the bound is inclusive.
    tools_->SetCoin(-5);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 250);
    tools_->coinField->SetText("-");
    tools_->SetCoinButton->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 250);
    tools_->SetCoin(0);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 0);
}

TEST_F(TestPanelControllerTest, ResettingTheShopLeavesOnlyTheFirstItemsAndNoAdvertCounts) {
    PlayerPrefs::SetString("purchased_car", "0,3,4");
    PlayerPrefs::SetString("purchased_bg", "0,2");
    PlayerPrefs::SetString("purchased_smoke", "0,1");
    PlayerPrefs::SetInt("p_ads_car_3", 2);
    PlayerPrefs::SetInt("p_ads_smoke_2", 1);
    // Set to show that the reset leaves the coins alone.
    PlayerPrefs::SetInt("coin", 99);
    tools_->ResetShopButton->onClick.Invoke();
    for (const char* key : {"purchased_car", "purchased_bg", "purchased_smoke"})
        EXPECT_EQ(PlayerPrefs::GetString(key), "0") << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("p_ads_car_3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("p_ads_smoke_2"));
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 99);
}

class ReleaseWithoutSwitchTest : private WithTestPanel, public game_test::GameSceneFixture {
protected:
    ReleaseWithoutSwitchTest() : WithTestPanel(false) {}
};

TEST_F(ReleaseWithoutSwitchTest, AReleaseBuildWithoutTheSwitchHasNoTools) {
    if (TestPanelController::Available()) GTEST_SKIP() << "a development build has the tools";
    EXPECT_EQ(engine::GameObject::FindObjectOfType<TestPanelController>(true), nullptr);
    // Inactive objects are searched too, so a button that was built but hidden would fail the
    // test.
    EXPECT_EQ(engine::GameObject::FindIncludingInactive("openPanelButton"), nullptr);
}

}  // namespace
