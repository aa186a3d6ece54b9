/*
 * Checks that each static log operation sends one analytics event under its own name with the
 * parameters untouched, and that reports made before analytics is ready are held back and
 * delivered in order. The revenue hooks are tested apart from that: they are static events that
 * pass a name and an amount to whoever subscribed.
 */
#include "ads/FirebaseAdsRevenueLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/analytics/AnalyticsFixture.h"

namespace {

using Logger = FirebaseAdsRevenueLogger;
using platform::AnalyticsParameter;
using testing::ElementsAre;

class FirebaseAdsRevenueLoggerTest : public testing_support::AnalyticsFixture {};

TEST_F(FirebaseAdsRevenueLoggerTest, EachOperationSendsItsEventWithExactlyTheGivenParameters) {
    // The order of the rows is also the order in which the events must arrive, because the check
    // below pairs them by index.
    const std::vector<std::pair<std::function<void(Logger::Parameters)>, std::string>> cases = {
        {Logger::LogAdsRevenueEvent, "ad_impression"},
        {Logger::LogAOAShowSuccess, "aoa_show_success"},
        {Logger::LogBannerShowSuccess, "banner_show_success"},
        {Logger::LogMrecShowSuccess, "mrec_show_success"},
        {Logger::LogInterShowSuccess, "inter_show_success"},
        {Logger::LogRewardedShowSuccess, "rewarded_show_success"},
        {Logger::LogRewardedInterShowSuccess, "rewarded_inter_show_success"},
    };
    const Logger::Parameters parameters = {{"ad_platform", "AppLovin"},
                                           {"ad_source", "LocalTest"},
                                           {"value", 0.001},
                                           {"currency", "USD"}};
    StartAnalytics();
    for (const auto& [send, name] : cases)
        send(parameters);

    auto events = analytics().ReceivedEvents();
    // Stops the test here on a mismatch, as the loop below indexes the events by the number of
    // cases.
    ASSERT_EQ(events.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i].name, cases[i].second);
        EXPECT_EQ(events[i].parameters, parameters);
    }
    // The amount must stay a number on its way through and not turn into text.
    EXPECT_EQ(events[0].parameters[2].type(), AnalyticsParameter::Type::Double);
    EXPECT_STREQ(Logger::INTERSTITIAL_ADS_PAID, "interstitial_ads_paid");
    EXPECT_STREQ(Logger::REWARDED_ADS_PAID, "rewarded_ads_paid");
}

TEST_F(FirebaseAdsRevenueLoggerTest, ReportsBeforeReadinessAreSentLaterInOrder) {
    // Analytics has not been started yet, so these two reports have to wait; StartAnalytics below
    // lets them out.
    Logger::LogBannerShowSuccess({{"ad_platform", "AppLovin"}, {"placement", "default"}});
    Logger::LogAdsRevenueEvent({{"value", 0.002}});
    EXPECT_TRUE(analytics().ReceivedEvents().empty());
    StartAnalytics();
    EXPECT_THAT(EventNames(), ElementsAre("banner_show_success", "ad_impression"));
}

TEST_F(FirebaseAdsRevenueLoggerTest, HooksRunOnlyForTheirSubscribers) {
    Logger::InvokeLogInterstitialRevenue("interstitial_ads_paid", 0.5f);  // nobody: nothing
    std::vector<std::string> heard;
    auto id =
        Logger::OnInterstitialRevenueLogCallback.Add([&](const std::string& name, float revenue) {
            heard.push_back(name + ":" + std::to_string(revenue));
        });
    Logger::InvokeLogInterstitialRevenue("interstitial_ads_paid", 0.25f);
    Logger::InvokeLogRewardedRevenue("rewarded_ads_paid", 1.0f);  // another hook
    // The hook is static and the handler refers to the local list, so it must be removed before
    // the test ends. The report of 2.0 that follows also proves that the removal works.
    Logger::OnInterstitialRevenueLogCallback.Remove(id);
    Logger::InvokeLogInterstitialRevenue("interstitial_ads_paid", 2.0f);
    // std::to_string writes six decimals, and 0.25 is exact as a float, hence "0.250000". Only the
    // one report made while subscribed is heard.
    EXPECT_THAT(heard, ElementsAre("interstitial_ads_paid:0.250000"));
    EXPECT_TRUE(analytics().ReceivedEvents().empty());
}

}  // namespace
