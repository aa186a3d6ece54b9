/*
 * Checks the measurement manager through the local service's log file and its reports. Initialize
 * must produce four calls in a fixed order with the expected settings, and the service counts as
 * started only after time has passed. A second test covers an event sent with a name alone.
 */
#include "analytics/MMPManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using testing::ElementsAre;

class MMPManagerTest : public testing_support::AnalyticsFixture {};

TEST_F(MMPManagerTest, StartsThePartnerInOrderWithoutWritingTheDevKey) {
    MMPManager::Instance().Initialize();
    // The key must not be empty for the search below to mean anything, since finding an empty
    // string succeeds at position 0.
    const std::string devKey = MMPManager::Instance().AppsFlyerDevKey();
    ASSERT_FALSE(devKey.empty()) << "the app settings asset carries a dev key";

    std::vector<std::string> calls;
    for (const auto& line : Lines(platform::LocalMeasurementService::kFileName)) {
        calls.push_back(line["call"]);
    }
    EXPECT_THAT(calls,
                ElementsAre("start", "purchase_connector", "start_tracking", "start_ad_revenue"));
    // The indexes follow the call order checked above: 0 is "start", 1 "purchase_connector" and 3
    // "start_ad_revenue".
    auto lines = Lines(platform::LocalMeasurementService::kFileName);
    EXPECT_EQ(lines[0]["app_id"], engine::Application::identifier());
    EXPECT_EQ(lines[0]["dev_key_set"], true);
    EXPECT_EQ(lines[1]["auto_log_subscriptions"], true);
    EXPECT_EQ(lines[1]["auto_log_in_app_purchases"], true);
    EXPECT_EQ(lines[1]["purchase_revenue_validation"], true);
    EXPECT_EQ(lines[3]["kinds"], nlohmann::json::array());

    // The file is read as raw text, so the key would be found under whatever field it was written.
    std::ifstream in(dir_.File(platform::LocalMeasurementService::kFileName));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(devKey), std::string::npos);

    EXPECT_FALSE(measurement().started());
    Seconds(0.5);
    EXPECT_TRUE(measurement().started());
}

TEST_F(MMPManagerTest, APlainEventHasNoValues) {
    MMPManager::Instance().LogEvent("will_show_rewarded");
    auto reports = measurement().Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, platform::LocalMeasurementService::Report::Kind::Event);
    EXPECT_EQ(reports[0].name, "will_show_rewarded");
    EXPECT_TRUE(reports[0].values.empty());
}

}  // namespace
