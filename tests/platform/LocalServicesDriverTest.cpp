/*
 * Exercises the driver functions that let JSON commands query and steer the local services.
 * QueryEvents turns the calls recorded by the analytics and measurement services into one JSON
 * answer, while the two Apply functions change how remote config and the dependency check respond.
 * Each returns false and fills the error text when it refuses a command. The stack is built on the
 * fixture's LocalServices, so a single Update there makes its stepped worker answer.
 */
#include "platform/LocalServicesDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/VirtualTimeSource.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using platform::LocalRemoteConfigService;

class LocalServicesDriverTest : public testing::Test {
protected:
    testing_support::TempDir dir_;
    engine::VirtualTimeSource time_{engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}};
    platform::LocalServices services_{time_};
    // Comes last because it is built from the directory, the clock and the services above, and
    // must be destroyed before them.
    platform::LocalAnalyticsStack stack_{dir_.path().string(), time_,
                                         platform::LocalServiceThread::Mode::Stepped, services_};
};

TEST_F(LocalServicesDriverTest, QueryEventsListsWhatTheServicesReceivedInOrder) {
    // Analytics and measurement number their calls separately. This property takes 1 and the event
    // below 2, while the first measurement event starts again at 1.
    stack_.analytics().SetUserProperty("last_level", "1");
    stack_.analytics().LogEvent("level_start", {{"level", 1}, {"restart", "True"}});
    stack_.measurement().SendEvent("banner_impressions", {{"af_quantity", "1"}});
    stack_.measurement().LogAdRevenue("LocalTest", platform::MediationNetwork::AppLovinMax, 0.001,
                                      "USD", {{"af_quantity", "1"}});
    stack_.measurement().StartTracking();  // not an event or a revenue report

    json answer;
    std::string error;
    ASSERT_TRUE(platform::QueryEvents(stack_, json::object(), answer, error));
    // Comparing parsed JSON ignores spacing and the order of keys in an object, but the order of
    // array elements counts, which is how the order of receipt is checked.
    EXPECT_EQ(answer, json::parse(R"({
        "events": [{"seq": 2, "t": 0.0, "name": "level_start", "params": [
            {"name": "level", "type": "int", "value": 1},
            {"name": "restart", "type": "string", "value": "True"}]}],
        "userProperties": [{"seq": 1, "t": 0.0, "name": "last_level", "value": "1"}],
        "measurement": [
            {"seq": 1, "t": 0.0, "call": "event", "name": "banner_impressions",
             "values": {"af_quantity": "1"}},
            {"seq": 2, "t": 0.0, "call": "ad_revenue", "network": "LocalTest",
             "mediation": "AppLovinMax", "revenue": 0.001, "currency": "USD",
             "additional": {"af_quantity": "1"}}]})"));
}

TEST_F(LocalServicesDriverTest, RemoteConfigCommandsChangeWhatIsServedOrNothing) {
    json answer;
    std::string error;
    // Values, outcome and duration are set by one command. The refused commands further down are
    // measured against this state.
    ASSERT_TRUE(platform::ApplyRemoteConfigCommand(
        stack_, json::parse(R"({"cmd": "remote_config", "values": {"a": 1, "b": "x"},
                                "fetch": "never", "fetch_seconds": 3})"),
        answer, error))
        << error;
    auto config = stack_.remoteConfig().config();
    EXPECT_EQ(config.values.size(), 2u);
    EXPECT_EQ(config.fetch, LocalRemoteConfigService::FetchOutcome::Never);
    EXPECT_EQ(config.fetchSeconds, 3.0);

    // The second command has valid values and a bad "fetch". Had its values been applied before
    // the refusal, one entry would remain instead of two, so a command must be checked as a whole
    // before it changes anything.
    for (const char* bad : {R"({"cmd": "remote_config", "values": {"a": null}})",
                            R"({"cmd": "remote_config", "values": {"c": 2}, "fetch": "soon"})",
                            R"({"cmd": "remote_config", "fetch_seconds": "1"})"}) {
        SCOPED_TRACE(bad);
        // Emptied each time, so a message left by the previous command cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(platform::ApplyRemoteConfigCommand(stack_, json::parse(bad), answer, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(stack_.remoteConfig().config().values.size(), 2u);
        EXPECT_EQ(stack_.remoteConfig().config().fetch,
                  LocalRemoteConfigService::FetchOutcome::Never);
    }
}

TEST_F(LocalServicesDriverTest, AnalyticsCommandsSetTheDependencyCheck) {
    json answer;
    std::string error;
    EXPECT_FALSE(platform::ApplyAnalyticsCommand(
        stack_, json::parse(R"({"dependency_status": "Broken"})"), answer, error));
    // With "check_seconds" at 0 the answer is due at once, so the Update below delivers it without
    // the clock being moved.
    ASSERT_TRUE(platform::ApplyAnalyticsCommand(
        stack_, json::parse(R"({"dependency_status": "UnavailableOther", "check_seconds": 0})"),
        answer, error));
    std::vector<platform::DependencyStatus> answers;
    stack_.analytics().CheckAndFixDependencies(
        [&](platform::DependencyStatus status) { answers.push_back(status); });
    // The callback runs on the worker during this call. The list is read after it returns, when
    // the job is done.
    services_.Update(time_.RealSeconds());
    EXPECT_EQ(answers, std::vector{platform::DependencyStatus::UnavailableOther});
}

}  // namespace
