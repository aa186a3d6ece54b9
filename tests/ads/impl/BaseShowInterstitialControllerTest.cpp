/*
 * Runs one interstitial form through four outcomes and checks the order of its hooks, the number
 * of adapter calls, the interval's start time and the logged event. Hooks and the finished event
 * write into one list, so their order relative to each other is visible. The time of the last show
 * is a static of the controller class, which each case sets before Show() and the fixture zeroes
 * at the end. The cases share one button and one fake adapter, so both are cleared at the start of
 * each round.
 */
#include "ads/impl/BaseShowInterstitialController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/BuiltinAnalytics.h"
#include "engine/core/GameObject.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::FakeAdsMediation;

// A form with a 30 s interval that records its hooks in the order they run.
class TestInterstitialButton : public BaseShowInterstitialController {
public:
    // Mutable because the const parameters hook has to record its turn too.
    mutable std::vector<std::string> hooks;

protected:
    int64_t MinShowIntervalInSeconds() const override { return 30; }
    Parameters GetWillShowInterstitialAdsExtrasParameters() const override {
        hooks.push_back("log");
        return {platform::AnalyticsParameter("form", "test")};
    }
    void OnPreAdsShowing() override { hooks.push_back("pre"); }
    void OnPostAdsShowing() override { hooks.push_back("post"); }
    void OnCannotShowAd() override { hooks.push_back("cannot"); }
};

class BaseShowInterstitialControllerTest : public testing_support::AnalyticsFixture {
protected:
    BaseShowInterstitialControllerTest() {
        AdsMediationController::ResetStaticsForTests();
        FakeAdsMediation::InstallInto(fake_);
        AdsMediationController::Instance();
        StartAnalytics();
        button_ = engine::GameObject::Create("button")->AddComponent<TestInterstitialButton>();
        button_->SetPlacement("Shop_Open");
        button_->_onFinished.Add([this] { button_->hooks.push_back("finished"); });
    }
    ~BaseShowInterstitialControllerTest() override {
        AdsMediationController::SetAdapterFactory(nullptr);
        // This is static, so a time left by one test would make the interval count as not yet
        // passed in the next.
        BaseShowInterstitialController::s_lastShown = 0;
    }

    // Whole seconds from the engine's clock, the unit in which s_lastShown is compared; the
    // division drops the remainder.
    int64_t UnixSeconds() { return engine_.clock().UnixMillis() / 1000; }

    FakeAdsMediation* fake_ = nullptr;
    TestInterstitialButton* button_ = nullptr;
};

// When no ad can be shown, OnCannotShowAd() comes last, after the finished event and the post
// hook. When an ad was started but failed to display, it comes before them. The pre hook runs only
// in the two cases where an ad is started.
TEST_F(BaseShowInterstitialControllerTest, EveryShowEndsInOneFinishedAndOnePostHook) {
    enum class End { Nothing, Closed, DisplayFailed };
    struct Case {
        const char* name;
        bool due;
        bool loaded;
        End end;
        std::vector<std::string> hooks;
        const char* shouldShowAndHasAds;
        // True only for a closed ad: a failed display or a refused show leaves the old time
        // standing, so the next attempt is not held back.
        bool restartsInterval;
    };
    const std::vector<Case> cases = {
        {"shown and closed",
         true,
         true,
         End::Closed,
         {"pre", "log", "finished", "post"},
         "True/True",
         true},
        {"display failed",
         true,
         true,
         End::DisplayFailed,
         {"pre", "log", "cannot", "finished", "post"},
         "True/True",
         false},
        {"nothing loaded",
         true,
         false,
         End::Nothing,
         {"log", "finished", "post", "cannot"},
         "True/False",
         false},
        {"interval not passed",
         false,
         true,
         End::Nothing,
         {"log", "finished", "post", "cannot"},
         "False/False",
         false},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button_->hooks.clear();
        fake_->calls.clear();
        fake_->interstitialAvailable = c.loaded;
        // Exactly the interval ago is not yet due.
        const int64_t before = c.due ? 0 : UnixSeconds() - 30;
        // A value of 0 makes the elapsed time the whole clock reading, far beyond 30 s. The same
        // variable is the expected result wherever the interval must not restart.
        BaseShowInterstitialController::s_lastShown = before;

        button_->Show();
        // Three seconds pass between showing and ending so that the two moments differ: an ad
        // shown at t and closed at t+3 must leave t+3 in s_lastShown.
        time_.Advance(3.0);
        const int64_t endedAt = UnixSeconds();
        if (c.end == End::Closed) fake_->InvokeOnInterstitialClosed();
        if (c.end == End::DisplayFailed) fake_->InvokeOnInterstitialDisplayFailed();
        Frames(2);

        EXPECT_THAT(button_->hooks, ElementsAreArray(c.hooks));
        // A failed display still counts as one adapter call; without a loaded ad or a passed
        // interval the adapter is not asked at all.
        EXPECT_EQ(fake_->calls.size(), c.end == End::Nothing ? 0u : 1u);
        EXPECT_EQ(BaseShowInterstitialController::s_lastShown,
                  c.restartsInterval ? endedAt : before);
        // The event is logged even when nothing is shown. Its first two parameters tell whether
        // the interval had passed and whether an ad was loaded, and the form's own "form"
        // parameter follows the five common ones at index 5.
        const auto event = analytics().ReceivedEvents().back();
        ASSERT_EQ(event.name, BuiltinAnalytics::EVENT_WILL_SHOW_INTERSTITIALS);
        ASSERT_EQ(event.parameters.size(), 6u);
        EXPECT_EQ(event.parameters[0].stringValue() + "/" + event.parameters[1].stringValue(),
                  c.shouldShowAndHasAds);
        EXPECT_EQ(event.parameters[3].stringValue(), "Shop_Open");
        EXPECT_EQ(event.parameters[5].name(), "form");
    }
}

}  // namespace
