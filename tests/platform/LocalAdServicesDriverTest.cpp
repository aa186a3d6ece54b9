/*
 * Checks the driver commands that span several ad services. A query merges the records of
 * mediation, app-open adverts and consent into one list ordered by time, and a configuration
 * command reaches both advert services or neither. The fixture attaches the three services to one
 * dispatcher on a virtual clock; its Advance moves the clock and then updates the dispatcher, so
 * that answers now due are delivered.
 */
#include "platform/LocalAdServicesDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/VirtualTimeSource.h"
#include "platform/LocalServices.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/mediation/LocalMediationService.h"

namespace {

using nlohmann::json;
using platform::MediationAdFormat;
using testing::ElementsAre;

class LocalAdServicesDriverTest : public ::testing::Test {
protected:
    static constexpr auto kStepped = platform::LocalServiceThread::Mode::Stepped;

    LocalAdServicesDriverTest()
        : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}),
          services_(time_),
          mediation_(time_, kStepped),
          adNetwork_(time_, kStepped),
          consent_(time_, kStepped) {
        mediation_.AttachTo(services_);
        adNetwork_.AttachTo(services_);
        consent_.AttachTo(services_);
    }
    ~LocalAdServicesDriverTest() override {
        // Detached in the reverse order of attaching, while the dispatcher and the services are
        // all still alive.
        consent_.DetachFrom(services_);
        adNetwork_.DetachFrom(services_);
        mediation_.DetachFrom(services_);
    }

    void Advance(double seconds) {
        time_.Advance(seconds);
        services_.Update(time_.RealSeconds());
    }

    // Members are built in this order, so the clock comes first: the dispatcher and the services
    // are all constructed from it.
    engine::VirtualTimeSource time_;
    platform::LocalServices services_;
    platform::LocalMediationService mediation_;
    platform::LocalAdNetworkService adNetwork_;
    platform::LocalConsentService consent_;
};

TEST_F(LocalAdServicesDriverTest, TheQueryPutsEveryServiceOnOneTimeline) {
    mediation_.LoadAd(MediationAdFormat::Interstitial, "i");  // answers at 1.0
    Advance(0.25);
    consent_.RequestConsentInfoUpdate({}, nullptr);  // answers at 0.75
    Advance(0.25);
    adNetwork_.LoadAppOpenAd("a", {}, platform::ScreenOrientation::Portrait, nullptr);  // 1.5
    // Eight quarter seconds take the clock from 0.5 to 2.5, past the last answer at 1.5.
    for (int i = 0; i < 8; ++i)
        Advance(0.25);

    json answer;
    std::string error;
    ASSERT_TRUE(platform::QueryAdServices(mediation_, adNetwork_, consent_, {}, answer, error));
    std::vector<std::string> timeline;
    for (const json& entry : answer["ads"]) {
        // A request carries "op" and an answer carries "callback"; the inner lookup is the
        // fallback for entries without "op".
        timeline.push_back(entry["service"].get<std::string>() + " " +
                           entry.value("op", entry.value("callback", "")));
    }
    // The times are 0, 0.25, 0.5, 0.75, 1.0 and 1.5. Lists merely joined service by service would
    // put "mediation loaded" second.
    EXPECT_THAT(timeline,
                ElementsAre("mediation load", "consent update", "adnetwork load",
                            "consent update_done", "mediation loaded", "adnetwork loaded"));
    for (size_t i = 1; i < answer["ads"].size(); ++i) {
        EXPECT_LE(answer["ads"][i - 1]["t"].get<double>(), answer["ads"][i]["t"].get<double>());
    }
}

// One service's part is fine, the other's is not: neither takes anything.
TEST_F(LocalAdServicesDriverTest, ABadFieldAnywhereChangesNothing) {
    // Each request pairs a valid part with a bad one. In the first the app-open part is bad, in
    // the others the mediation part, so checking one service and applying it before looking at the
    // other would be caught.
    const char* requests[] = {
        R"({"config":{"interstitial":{"watch_seconds":1},"app_open":{"fill":"yes"}}})",
        R"({"config":{"app_open":{"watch_seconds":1},"rewarded":{"reward":1}}})",
        R"({"config":{"app_open":{"watch_seconds":1},"banner":{"colour":1}}})",
        R"({"config":{"app_open":{"watch_seconds":1},"native":{}}})",
    };
    for (const char* request : requests) {
        SCOPED_TRACE(request);
        json answer;
        std::string error;
        EXPECT_FALSE(platform::ApplyAdServicesCommand(mediation_, adNetwork_, json::parse(request),
                                                      answer, error));
        EXPECT_FALSE(error.empty());
        // Both services start with 5 seconds and are kept across the loop, so a 1 let through by
        // any request would show.
        EXPECT_DOUBLE_EQ(mediation_.outcome(MediationAdFormat::Interstitial).watchSeconds, 5.0);
        EXPECT_DOUBLE_EQ(adNetwork_.appOpenOutcome().watchSeconds, 5.0);
    }
    json answer;
    std::string error;
    // The same kind of request with valid fields reaches both services, so the refusals above come
    // from the bad fields.
    ASSERT_TRUE(platform::ApplyAdServicesCommand(
        mediation_, adNetwork_,
        json::parse(R"({"config":{"interstitial":{"watch_seconds":1},"app_open":{"fill":false}}})"),
        answer, error))
        << error;
    EXPECT_DOUBLE_EQ(mediation_.outcome(MediationAdFormat::Interstitial).watchSeconds, 1.0);
    EXPECT_FALSE(adNetwork_.appOpenOutcome().fill);
}

}  // namespace
