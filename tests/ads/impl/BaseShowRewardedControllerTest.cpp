/*
 * Runs one rewarded form through five outcomes and checks the order of its hooks and events, the
 * number of adapter calls and the logged event. Listeners on the form's events append to the same
 * list as its overridden hooks, which makes the full order comparable. Connectivity is forced
 * through a global override and the fake adapter plays the end of the ad, so neither a network nor
 * a real ad is needed. All cases use the same button one after another, so state left by an
 * earlier show would appear in a later case.
 */
#include "ads/impl/BaseShowRewardedController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/BuiltinAnalytics.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace {

using testing::ElementsAreArray;
using testing_support::FakeAdsMediation;

// A form that records its hooks and the four events in the order they run.
class TestRewardedButton : public BaseShowRewardedController {
public:
    mutable std::vector<std::string> hooks;

protected:
    Parameters GetWillShowRewardedAdsExtrasParameters() const override {
        hooks.push_back("log");
        return {};
    }
    void OnPreAdsShowing() override { hooks.push_back("pre"); }
    void OnPostAdsShowing() override { hooks.push_back("post"); }
    void OnNoInternetConnection() override { hooks.push_back("noInternet"); }
};

class BaseShowRewardedControllerTest : public testing_support::AnalyticsFixture {
protected:
    BaseShowRewardedControllerTest() {
        AdsMediationController::ResetStaticsForTests();
        FakeAdsMediation::InstallInto(fake_);
        AdsMediationController::Instance();
        StartAnalytics();
        button_ = engine::GameObject::Create("button")->AddComponent<TestRewardedButton>();
        button_->SetPlacement("Add_Coin");
        // Builds a listener that appends a fixed name. The pointer is copied into the inner lambda
        // and stays valid because the callers pass string literals.
        auto record = [this](const char* name) {
            return [this, name] { button_->hooks.push_back(name); };
        };
        button_->_onRewardedAdsNotAvailable.Add(record("notAvailable"));
        button_->_onRewardedAdsStart.Add(record("start"));
        button_->_onRewardedAdsFailedToShow.Add(record("failedToShow"));
        // The closed event carries whether the reward was earned, so the flag is folded into the
        // recorded name.
        button_->_onRewardedAdsClosed.Add([this](bool rewarded) {
            button_->hooks.push_back(rewarded ? "closed:rewarded" : "closed:not");
        });
        Frames(1);
    }
    ~BaseShowRewardedControllerTest() override {
        AdsMediationController::SetAdapterFactory(nullptr);
        // The override is global to the application; clearing it keeps the last case's setting
        // from reaching other tests.
        engine::Application::SetReachabilityOverride(std::nullopt);
    }

    FakeAdsMediation* fake_ = nullptr;
    TestRewardedButton* button_ = nullptr;
};

TEST_F(BaseShowRewardedControllerTest, EachShowEndsInOneOfItsEvents) {
    struct Case {
        const char* name;
        bool online;
        bool loaded;
        // Left null where no ad comes up. It also decides the expected number of adapter calls:
        // one if set, none if null.
        std::function<void(FakeAdsMediation&)> end;
        std::vector<std::string> hooks;
        const char* hasAds;
    };
    // The offline case has an ad loaded, yet connectivity wins and the event still reports "True"
    // for availability. Its event is logged after the post hook, while with nothing loaded logging
    // comes first. "closed early" follows a rewarded show on the same button, so it also proves
    // that the earlier reward is not carried over.
    const std::vector<Case> cases = {
        {"offline", false, true, nullptr, {"notAvailable", "post", "log", "noInternet"}, "True"},
        {"nothing loaded", true, false, nullptr, {"log", "notAvailable", "post"}, "False"},
        {"rewarded and closed",
         true,
         true,
         [](FakeAdsMediation& a) {
             // Success alone ends nothing: the reward is remembered until the close, which then
             // reports it as true.
             a.InvokeOnRewardedSuccess();
             a.InvokeOnRewardedClosed();
         },
         {"pre", "start", "log", "closed:rewarded", "post"},
         "True"},
        {"closed early",
         true,
         true,
         [](FakeAdsMediation& a) { a.InvokeOnRewardedClosed(); },
         {"pre", "start", "log", "closed:not", "post"},
         "True"},
        {"display failed",
         true,
         true,
         [](FakeAdsMediation& a) { a.InvokeOnRewardedDisplayFailed(); },
         {"pre", "start", "log", "failedToShow", "post"},
         "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::SetReachabilityOverride(c.online);
        button_->hooks.clear();
        fake_->calls.clear();
        fake_->rewardedAvailable = c.loaded;

        button_->Show();
        // Calling an empty std::function throws, so the cases without an ad skip this step.
        if (c.end) c.end(*fake_);
        Frames(2);

        EXPECT_THAT(button_->hooks, ElementsAreArray(c.hooks));
        EXPECT_EQ(fake_->calls.size(), c.end ? 1u : 0u);
        // The latest event belongs to this case, as every outcome logs one. Index 0 is the
        // availability and index 2 the placement.
        const auto event = analytics().ReceivedEvents().back();
        ASSERT_EQ(event.name, BuiltinAnalytics::EVENT_WILL_SHOW_REWARDED);
        EXPECT_EQ(event.parameters.at(0).stringValue(), c.hasAds);
        EXPECT_EQ(event.parameters.at(2).stringValue(), "Add_Coin");
    }
}

}  // namespace
