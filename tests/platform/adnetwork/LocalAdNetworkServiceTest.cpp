/*
 * Checks the local app-open advert service on a virtual clock: loading, showing, closing, its
 * records and the JSON commands that configure it. Requests are answered when the fixture moves
 * the clock and steps the service thread, so a test makes a call, advances the time and then reads
 * what the handlers noted. Handlers run on the service's own thread, and the race test adds a
 * second thread that closes the advert by hand.
 */
#include "platform/adnetwork/LocalAdNetworkService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/VirtualTimeSource.h"
#include "platform/adnetwork/LocalAdNetworkDriver.h"

namespace {

using platform::AdError;
using platform::IAppOpenAd;
using platform::LocalAdNetworkService;
using testing::ElementsAre;

class LocalAdNetworkServiceTest : public ::testing::Test {
protected:
    LocalAdNetworkServiceTest()
        : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}),
          service_(time_, platform::LocalServiceThread::Mode::Stepped) {}

    // Moves the clock and lets the service answer what is due.
    void Advance(double seconds) {
        // The clock moves first, so that the step sees the new time. Advance(0.0) runs what is
        // already due without moving it. The tests read results right afterwards, relying on Step
        // to return only when that work is done.
        time_.Advance(seconds);
        service_.thread().Step(time_.RealSeconds());
    }

    std::vector<std::string> Trail() const {
        std::vector<std::string> out;
        // A record holds either a request in op or an answer in callback; the trail merges both in
        // order.
        for (const auto& r : service_.Records())
            out.push_back(r.op.empty() ? r.callback : r.op);
        return out;
    }

    std::shared_ptr<IAppOpenAd> Load(std::optional<AdError>* error = nullptr) {
        std::shared_ptr<IAppOpenAd> loaded;
        // The callback writes to locals of this method, so the answer must come within the 1.1
        // seconds spent here. Do not call Load with an outcome that takes longer to load. A failed
        // load returns null and fills error, if given.
        service_.LoadAppOpenAd("unit-a", {}, platform::ScreenOrientation::Portrait,
                               [&](std::shared_ptr<IAppOpenAd> ad, std::optional<AdError> e) {
                                   loaded = std::move(ad);
                                   if (error) *error = e;
                               });
        Advance(0.5);
        EXPECT_FALSE(loaded);  // answers after the load time only
        Advance(0.6);
        return loaded;
    }

    engine::VirtualTimeSource time_;
    LocalAdNetworkService service_;
};

TEST_F(LocalAdNetworkServiceTest, LoadErrorsCarryTheirCodes) {
    struct Case {
        bool fill;
        bool networkError;
        int code;
    };
    // The second case has fill set as well, so it also shows that a network error wins over an
    // available advert.
    for (const Case& c :
         {Case{false, false, AdError::kNoFill}, Case{true, true, AdError::kNetworkError}}) {
        // Starts from the current outcome and changes two fields, leaving the load time that Load
        // relies on.
        auto outcome = service_.appOpenOutcome();
        outcome.fill = c.fill;
        outcome.networkError = c.networkError;
        service_.SetAppOpenOutcome(outcome);
        std::optional<AdError> error;
        EXPECT_FALSE(Load(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code);
    }
}

TEST_F(LocalAdNetworkServiceTest, AShownAdvertReportsItsEventsOnTheServiceThreadAndClosesItself) {
    auto ad = Load();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    platform::AdValue paid;
    auto note = [&](const char* what) {
        events.push_back(what);
        threads.push_back(std::this_thread::get_id());
    };
    // Handlers are given by position: dismissed, failed, presented, impression, paid.
    ad->SetHandlers({[&] { note("dismissed"); }, [&](const AdError&) { note("failed"); },
                     [&] { note("presented"); }, [&] { note("impression"); },
                     [&](const platform::AdValue& v) {
                         paid = v;
                         note("paid");
                     }});
    ad->Show();
    Advance(0.0);
    EXPECT_THAT(events, ElementsAre("presented", "impression", "paid"));
    EXPECT_EQ(paid.valueMicros, 1000);
    EXPECT_EQ(paid.currencyCode, "USD");
    // 4.9 and then 4.9 + 0.2 = 5.1 seconds bracket the timed close at 5 seconds.
    Advance(4.9);
    EXPECT_EQ(events.size(), 3u);
    Advance(0.2);
    EXPECT_THAT(events, ElementsAre("presented", "impression", "paid", "dismissed"));
    // Even when stepped, the service calls handlers on its own thread, so a handler may not assume
    // it runs on the caller's.
    for (auto id : threads)
        EXPECT_NE(id, std::this_thread::get_id());

    // An advert is shown once.
    ad->Show();
    Advance(0.0);
    EXPECT_EQ(events.back(), "failed");
    EXPECT_THAT(Trail(), ElementsAre("load", "loaded", "show", "presented", "impression", "paid",
                                     "dismissed", "show", "failed_to_present"));
}

// The user's close and the timed close race for the same advert: it is dismissed once.
TEST_F(LocalAdNetworkServiceTest, AnEarlyCloseRacingTheTimedCloseDismissesOnce) {
    // Which side wins varies with thread timing, so many rounds are run to meet both orders.
    for (int round = 0; round < 100; ++round) {
        auto ad = Load();
        ASSERT_TRUE(ad);
        // Atomic because the handler counts on the service thread while the test reads it here.
        std::atomic<int> dismissed = 0;
        ad->SetHandlers({[&] { ++dismissed; }, nullptr, nullptr, nullptr, nullptr});
        ad->Show();
        Advance(0.0);
        ASSERT_TRUE(service_.ShownAdvert());
        EXPECT_FALSE(service_.ShownAdvert()->closed);
        // Moves the clock without stepping, so the timed close is due but waits for the Step
        // below, which runs alongside the user's thread.
        time_.Advance(5.0);  // the timed close is due now
        bool closedEarly = false;
        std::thread user([&] { closedEarly = service_.CloseShownAdvert(); });
        service_.thread().Step(time_.RealSeconds());
        // closedEarly is a plain bool written by that thread; it may be read only after the join.
        user.join();
        Advance(0.0);  // the early close's answer, if it won
        ASSERT_EQ(dismissed, 1) << "round " << round;
        // Either winner is fine, but the advert's record must name the same one as the return
        // value. The shown advert stays available after it closes, and closing it again returns
        // false.
        EXPECT_EQ(service_.ShownAdvert()->closedEarly, closedEarly);
        EXPECT_FALSE(service_.CloseShownAdvert());
    }
}

TEST_F(LocalAdNetworkServiceTest, TheDriverConfiguresAppOpenAndListsRecords) {
    using nlohmann::json;
    json answer;
    std::string error;
    // The interstitial section does not belong to this service and must not make the command fail.
    ASSERT_TRUE(platform::ApplyAppOpenAdsConfig(
        service_, json::parse(R"({"cmd":"ads","config":{"interstitial":{"fill":false},
                    "app_open":{"fill":false,"load_seconds":2,"watch_seconds":1}}})"),
        answer, error));
    auto outcome = service_.appOpenOutcome();
    EXPECT_FALSE(outcome.fill);
    EXPECT_DOUBLE_EQ(outcome.loadSeconds, 2.0);
    EXPECT_DOUBLE_EQ(outcome.watchSeconds, 1.0);
    EXPECT_TRUE(outcome.fill == false && !outcome.displayFails);

    // A bad field refuses the whole command and changes nothing.
    for (const char* bad : {R"({"config":{"app_open":{"fill":true,"load_seconds":"x"}}})",
                            R"({"config":{"app_open":{"fill":true,"colour":1}}})",
                            R"({"config":{"app_open":[]}})", R"({"config":3})"}) {
        // Cleared so that each bad command has to supply its own message. The first two carry a
        // valid "fill":true beside the bad field; fill is false beforehand, so a half-applied
        // command would show.
        error.clear();
        EXPECT_FALSE(platform::ApplyAppOpenAdsConfig(service_, json::parse(bad), answer, error))
            << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_FALSE(service_.appOpenOutcome().fill) << bad;
    }

    // A null callback is allowed, and the load is still recorded. The command above is in force:
    // no fill, after 2 seconds.
    service_.LoadAppOpenAd("unit-b", {}, platform::ScreenOrientation::Landscape, nullptr);
    Advance(2.5);
    json ads = json::array();
    platform::AppendAdNetworkRecords(service_, ads);
    // Just the load and its failure: neither the accepted command nor the refused ones leave a
    // record.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]["service"], "adnetwork");
    EXPECT_EQ(ads[0]["op"], "load");
    EXPECT_EQ(ads[0]["format"], "app_open");
    EXPECT_EQ(ads[0]["unit"], "unit-b");
    EXPECT_EQ(ads[0]["placement"], "");
    EXPECT_EQ(ads[0]["orientation"], "landscape");
    EXPECT_EQ(ads[1]["callback"], "load_failed");
    EXPECT_EQ(ads[1]["code"], AdError::kNoFill);
    // Stepped, an answer is stamped with the step that ran it.
    EXPECT_GE(ads[1]["t"].get<double>(), 2.0);
    EXPECT_LE(ads[1]["t"].get<double>(), 2.5);
}

}  // namespace
