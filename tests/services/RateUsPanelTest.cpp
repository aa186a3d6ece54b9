/*
 * Plays through the rating panel in the real game scene: open it, press a star, then send or
 * close, and see what was saved and where the player was led. Five stars go on to the store's
 * review dialog, or to the store page when no review permission is at hand; the lower ratings
 * tried here do neither. Results are read from the "rate" preference, the store's records, the
 * opened addresses and the log. The panel's animations take time, so the tests let about a second
 * pass after opening or closing. A second, smaller suite checks after which levels the rating is
 * asked for.
 */
#include "services/RateUsPanel.h"

#include <gtest/gtest.h>

#include <ostream>

#include "endgame/EndgameController.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "platform/InstalledService.h"
#include "platform/LocalServices.h"
#include "platform/store/LocalStoreService.h"
#include "services/InAppReviewController.h"
#include "services/StarRate.h"
#include "shop/ButtonChangeState.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using platform::InstalledService;
using platform::IStoreService;
using platform::LocalStoreService;
using Rampline::RateUsPanel;

// The game scene's rating panel over a local store in stepped mode, with an application state
// of its own so that the store pages it opens can be counted.
class RateUsPanelTest : public game_test::GameSceneFixture {
protected:
    // The headless application state records opened addresses in place of showing them. Both
    // Install calls return what was there before, which the destructor needs.
    RateUsPanelTest()
        : services_(time_),
          store_(time_, platform::LocalServiceThread::Mode::Stepped, dir_.path().string(),
                 "1.0.0") {
        app_.SetHeadless(true);
        previousApp_ = engine::Application::Install(&app_);
        engine_.AddSystem(&services_);
        store_.AttachTo(services_);
        previousStore_ = InstalledService<IStoreService>::Install(&store_);
    }
    // Restores the earlier store and application while store_ and app_ still exist, so no
    // installed pointer outlives its object.
    ~RateUsPanelTest() override {
        InstalledService<IStoreService>::Install(previousStore_);
        store_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
        engine::Application::Install(previousApp_);
    }

    // Dereferences the scene's controller unchecked, so the scene must already have set it.
    RateUsPanel& Panel() { return *game_->rateUsController; }
    // Opens the panel once the review permission has been asked for, and lets it grow in.
    void Open() {
        Panel().ShowRatePanel();
        Seconds(1.1);
    }
    // Stars are numbered from 1 as the player sees them: star 5 is starList index 4. at() throws
    // on a number outside the list.
    void PressStar(int number) { Panel().starList.at(number - 1)->OnPointerDown({}); }
    // The default of -1 tells a rating that was never saved from a saved 0, which is a possible
    // value.
    int SavedRate() { return engine::PlayerPrefs::GetInt("rate", -1); }
    int Count(const std::string& opOrCallback) {
        int n = 0;
        for (const auto& r : store_.Records())
            n += (r.op == opOrCallback || r.callback == opOrCallback) ? 1 : 0;
        return n;
    }
    // Recognises the win panel by the exact text of a log line, so rewording that line in the game
    // breaks these tests.
    bool WinPanelStarted() {
        for (const auto& line : engine::Log::History())
            if (line.text == "Gotta show win panel right now") return true;
        return false;
    }

    engine::ApplicationState app_;
    engine::ApplicationState* previousApp_ = nullptr;
    platform::LocalServices services_;
    LocalStoreService store_;
    IStoreService* previousStore_ = nullptr;
};

TEST_F(RateUsPanelTest, ThreeStarsAreSavedWithoutAReviewAndTheWinPanelFollows) {
    game_->SetCurrentLevel(5);
    Frames(2);
    Open();
    PressStar(3);
    EXPECT_EQ(Panel().currentTempRate, 3);
    Panel().OnClickRateButton();
    // The rating is stored at the press, not when the panel has finished shrinking.
    EXPECT_EQ(SavedRate(), 3);
    EXPECT_TRUE(Panel().RatePanel->activeSelf());  // shrinking away
    Seconds(1.1);
    EXPECT_FALSE(Panel().RatePanel->activeSelf());
    EXPECT_FALSE(Panel().RateCoverPanel->activeSelf());
    EXPECT_TRUE(WinPanelStarted());
    EXPECT_EQ(Count("launch_review"), 0);
    EXPECT_TRUE(app_.openedUrls().empty());
}

TEST_F(RateUsPanelTest, FiveStarsLaunchTheStoreReviewOnlyOnceARun) {
    Frames(2);
    // The permission is requested at start and arrives a little later. Opening the panel before
    // then could send five stars to the store page instead.
    Seconds(0.5);  // the permission asked for at start has come
    Open();
    PressStar(5);
    Panel().OnClickRateButton();
    EXPECT_EQ(SavedRate(), 5);
    Frames(2);
    EXPECT_TRUE(store_.ReviewDialogShowing());
    Seconds(2.5);  // the dialog answers itself
    EXPECT_FALSE(store_.ReviewDialogShowing());
    EXPECT_TRUE(app_.openedUrls().empty());
    // The permission was used up: the second review opens the store page.
    Panel().inappReviewController->StartReview();
    Frames(2);
    EXPECT_EQ(app_.openedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                       engine::Application::identifier()});
    // Still one launch: the second StartReview did not reach the store's dialog.
    EXPECT_EQ(Count("launch_review"), 1);
}

TEST_F(RateUsPanelTest, FiveStarsOpenTheStorePageWhenTheStoreRefusedThePermission) {
    LocalStoreService::Outcome outcome = store_.outcome();
    // Set before the first frames run, so the request made at start is already the one that fails.
    outcome.reviewInfoFails = true;
    store_.SetOutcome(outcome);
    Frames(2);
    Open();
    PressStar(5);
    Panel().OnClickRateButton();
    Frames(2);
    EXPECT_EQ(SavedRate(), 5);
    EXPECT_EQ(Count("launch_review"), 0);
    // The store page replaces the dialog, so the player still gets somewhere to leave the rating.
    EXPECT_EQ(app_.openedUrls().size(), 1u);
}

// The choice goes from 0 to 2 and stays there: nothing chosen saves 0, pressing star 2 and closing
// saves nothing, and sending after reopening saves 2 although no star looks chosen.
TEST_F(RateUsPanelTest, TheRateButtonWithoutAStarSendsTheLastChoiceEvenAfterReopening) {
    Frames(2);
    Open();
    EXPECT_EQ(Panel().currentTempRate, 0);
    Panel().OnClickRateButton();
    EXPECT_EQ(SavedRate(), 0);
    Seconds(1.1);
    Open();
    PressStar(2);
    Panel().closeRateButton->onClick.Invoke();
    Seconds(1.1);
    EXPECT_EQ(SavedRate(), 0);  // closing stores nothing
    Open();
    // Reopening resets the pictures only; the remembered choice is checked by the send below.
    for (auto* star : Panel().starList)
        EXPECT_EQ(star->gameObject().GetComponent<engine::UiImage>()->sprite.name(), "star_white");
    Panel().OnClickRateButton();
    EXPECT_EQ(SavedRate(), 2);
}

TEST_F(RateUsPanelTest, TheCloseButtonStoresNothingAndStillLeadsToTheWinPanel) {
    Frames(2);
    Open();
    PressStar(4);
    Panel().closeRateButton->onClick.Invoke();
    Seconds(1.1);
    // Asks for the key itself, since closing must not even write a default value.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("rate"));
    EXPECT_FALSE(Panel().RatePanel->activeSelf());
    EXPECT_TRUE(WinPanelStarted());
    EXPECT_EQ(Count("launch_review"), 0);
}

TEST_F(RateUsPanelTest, StarsShowYellowUpToTheChoiceAndTheRateButtonTurnsOn) {
    Frames(2);
    Open();
    PressStar(4);
    for (int i = 0; i < 5; ++i) {
        // Choice 4 colours indexes 0 to 3 and leaves index 4 white.
        EXPECT_EQ(Panel().starList[i]->gameObject().GetComponent<engine::UiImage>()->sprite.name(),
                  i < 4 ? "star" : "star_white")
            << i;
    }
    auto* rateImage = Panel().rateButton->gameObject().GetComponent<engine::UiImage>();
    EXPECT_EQ(rateImage->sprite.name(), "btn_green");
    // A choice of 0 means no star, which turns the button back to grey.
    Panel().OnHoverStarRate(0);
    EXPECT_EQ(rateImage->sprite.name(), "btn_gray");
}

struct AskCase {
    int level;
    int savedRate;
    bool asks;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const AskCase& c, std::ostream* os) {
    *os << "level " << c.level << ", rate " << c.savedRate
        << (c.asks ? ": asks" : ": does not ask");
}

// EngineFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time. No game scene is needed because
// ShouldAskAfterLevel is static.
class RateUsPromptTest : public testing_support::EngineFixture,
                         public testing::WithParamInterface<AskCase> {};

TEST_P(RateUsPromptTest, TheRatingIsAskedForAfterEveryFifthLevelUntilOneIsSent) {
    engine::PlayerPrefs::SetInt("rate", GetParam().savedRate);
    EXPECT_EQ(RateUsPanel::ShouldAskAfterLevel(GetParam().level), GetParam().asks);
}

// Level 0 is a multiple of five but must not ask. A saved rate of 0 still counts as not rated, so
// sending without a star does not end the asking, while 3 or 5 does.
INSTANTIATE_TEST_SUITE_P(Levels, RateUsPromptTest,
                         testing::Values(AskCase{5, 0, true}, AskCase{10, 0, true},
                                         AskCase{4, 0, false}, AskCase{6, 0, false},
                                         AskCase{0, 0, false}, AskCase{5, 3, false},
                                         AskCase{15, 5, false}));

}  // namespace
