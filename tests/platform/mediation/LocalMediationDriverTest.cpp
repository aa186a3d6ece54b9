/*
 * Checks the JSON commands that configure and query a LocalMediationService. ApplyAdsCommand turns
 * settings given per advert format into the service's outcomes, and the tests read these back with
 * outcome() to see what changed and what stayed. QueryAds is compared with the exact list of
 * requests and callbacks left by loading an interstitial, stepping the service's thread and
 * creating a banner.
 */
#include "platform/mediation/LocalMediationDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/VirtualTimeSource.h"
#include "platform/mediation/LocalMediationService.h"

namespace {

using nlohmann::json;
using platform::LocalMediationService;
using platform::MediationAdFormat;

class LocalMediationDriverTest : public testing::Test {
protected:
    LocalMediationDriverTest()
        : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}),
          service_(time_, platform::LocalServiceThread::Mode::Stepped) {}

    // Declared before service_, which is built on this clock.
    engine::VirtualTimeSource time_;
    LocalMediationService service_;
};

TEST_F(LocalMediationDriverTest, AdsConfigSetsTheNamedFieldsAndKeepsTheRest) {
    json answer;
    std::string error;
    ASSERT_TRUE(platform::ApplyAdsCommand(
        service_, json::parse(R"({"cmd":"ads","config":{"rewarded":{"fill":false,"load_seconds":2.5,
            "reward_after_close":true,"network":"NetB","revenue":0.02},
            "interstitial":{"display_fails":true,"watch_seconds":1},"app_open":{"fill":false}}})"),
        answer, error))
        << error;
    const auto rewarded = service_.outcome(MediationAdFormat::Rewarded);
    EXPECT_FALSE(rewarded.fill);
    EXPECT_DOUBLE_EQ(rewarded.loadSeconds, 2.5);
    EXPECT_TRUE(rewarded.rewardAfterClose);
    // The command does not name "reward", so it keeps its default although its neighbours changed.
    EXPECT_TRUE(rewarded.reward);
    EXPECT_EQ(rewarded.network, "NetB");
    EXPECT_DOUBLE_EQ(rewarded.revenue, 0.02);
    const auto inter = service_.outcome(MediationAdFormat::Interstitial);
    EXPECT_TRUE(inter.displayFails);
    // A whole number in the JSON, here 1, is accepted for a field in seconds.
    EXPECT_DOUBLE_EQ(inter.watchSeconds, 1.0);
    // Rewarded and app_open lost their fill in the same command; settings for one format do not
    // spill over into another.
    EXPECT_TRUE(inter.fill);
    EXPECT_EQ(service_.outcome(MediationAdFormat::Banner).network, "LocalTest");
}

TEST_F(LocalMediationDriverTest, ABadConfigIsRefusedAndChangesNothing) {
    // From the third row on, a valid banner change stands beside one bad entry, so a command
    // applied piece by piece would leave the banner without fill. The last row has a proper
    // number, but an interstitial takes no refresh time.
    const std::vector<const char*> bad = {
        R"({"cmd":"ads"})",
        R"({"cmd":"ads","config":{"video":{}}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"mrec":{"fill":1}}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"mrec":{"load_seconds":-1}}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"mrec":{"colour":"red"}}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"mrec":{"network":3}}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"mrec":[]}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"mrec":{"refresh_seconds":"1"}}})",
        R"({"cmd":"ads","config":{"banner":{"fill":false},"interstitial":{"refresh_seconds":1}}})",
    };
    for (const char* request : bad) {
        SCOPED_TRACE(request);
        json answer;
        std::string error;
        EXPECT_FALSE(platform::ApplyAdsCommand(service_, json::parse(request), answer, error));
        EXPECT_FALSE(error.empty());
        // One service serves the whole loop, so a change let through by an earlier row would show
        // up here as well.
        EXPECT_TRUE(service_.outcome(MediationAdFormat::Banner).fill);
    }
}

TEST_F(LocalMediationDriverTest, QueryListsRequestsAndCallbacksInOrder) {
    service_.LoadAd(MediationAdFormat::Interstitial, "0003");
    // One second is the default load time, so the step below delivers the "loaded" answer at t
    // 1.0.
    time_.Advance(1.0);
    service_.thread().Step(time_.RealSeconds());
    // No step follows, so the expected list ends with this request and has no answer for the
    // banner.
    service_.CreateView(MediationAdFormat::Banner, "0002",
                        platform::MediationViewAnchor::BottomCenter);
    json answer;
    std::string error;
    ASSERT_TRUE(platform::QueryAds(service_, json::parse(R"({"cmd":"query","what":"ads"})"), answer,
                                   error));
    // Times count in seconds from the start of the virtual clock, not from its 9:00 date. The
    // order of the array matters in the comparison; the order of keys inside an object does not.
    const json expected = json::parse(R"([
        {"t":0.0,"service":"mediation","op":"load","format":"interstitial","unit":"0003","placement":""},
        {"t":1.0,"service":"mediation","callback":"loaded","format":"interstitial"},
        {"t":1.0,"service":"mediation","op":"create","format":"banner","unit":"0002","placement":"",
         "detail":"bottom_center"}])");
    EXPECT_EQ(answer["ads"], expected);
}

}  // namespace
