/*
 * Checks what the analytics calls deliver to the local service: event names, typed parameters in
 * order, user properties and the order between the two. The first fixture starts analytics in its
 * constructor, so its tests see calls made on a ready service; the second leaves the start to the
 * test, so calls can be held back first. Sequence numbers or the service's own log file give the
 * order across events and properties, which the two separate lists cannot show. Advert events are
 * also checked at the measurement service.
 */
#include "analytics/GameAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "analytics/BuiltinAnalytics.h"
#include "engine/app/Application.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using platform::AnalyticsParameter;
using testing::ElementsAre;
using testing::IsEmpty;

class GameAnalyticsTest : public testing_support::AnalyticsFixture {
protected:
    GameAnalyticsTest() { StartAnalytics(); }
    // The reachability override is set through a static call and so is not tied to this object;
    // clearing it here keeps one test's setting from reaching the next.
    ~GameAnalyticsTest() override { engine::Application::SetReachabilityOverride(std::nullopt); }

    // Every parameter as "name:type:value".
    static std::vector<std::string> Describe(const std::vector<AnalyticsParameter>& parameters) {
        std::vector<std::string> out;
        for (const auto& p : parameters) {
            // A parameter that is not text is read as an integer, so an int parameter "level"
            // holding 5 becomes "level:int:5". Booleans arrive here as text, as in
            // "restart:string:False".
            std::string value = p.type() == AnalyticsParameter::Type::String
                                    ? p.stringValue()
                                    : std::to_string(p.intValue());
            out.push_back(p.name() + ":" + platform::AnalyticsParameterTypeName(p.type()) + ":" +
                          value);
        }
        return out;
    }
};

// One call and all it must send. The entries of propertiesBefore are "name=value" texts in sending
// order, and an empty list means the call must set no property at all.
struct EventCase {
    const char* label;
    std::function<void()> send;
    std::string event;
    std::vector<std::string> parameters;
    std::vector<std::string> propertiesBefore;
};

TEST_F(GameAnalyticsTest, EveryEventCarriesItsParametersInOrderWithTheirTypes) {
    const std::vector<EventCase> cases = {
        {"level start",
         [] { GameAnalytics::LogLevelStart(5, false); },
         "level_start",
         {"level:int:5", "restart:string:False"},
         {"last_level=5"}},
        {"level passed",
         [] { GameAnalytics::LogLevelPassed(7); },
         "level_passed",
         {"level:int:7"},
         {}},
        {"level failed",
         [] { GameAnalytics::LogLevelFailed(8); },
         "level_failed",
         {"level:int:8"},
         {}},
        {"bonus start",
         [] { GameAnalytics::LogLevelBonusStart(20, true); },
         "level_bonus_start",
         {"level_bonus:int:20", "restart:string:True"},
         {"last_level=20"}},
        {"bonus passed",
         [] { GameAnalytics::LogLevelBonusPassed(30); },
         "level_bonus_passed",
         {"level_bonus:int:30"},
         {}},
        {"bonus failed",
         [] { GameAnalytics::LogLevelBonusFailed(40); },
         "level_bonus_failed",
         {"level_bonus:int:40"},
         {}},
        {"show interstitial",
         [] { GameAnalytics::ShowInterstitialAds(true, "Shop_Open"); },
         "show_interstitial_ads",
         {"internet_available:string:True", "placement:string:Shop_Open"},
         {}},
        {"interstitial success",
         [] { GameAnalytics::InterstitialAdsSuccess("button_restart"); },
         "interstitial_ads_success",
         {"placement:string:button_restart"},
         {"last_placement=button_restart"}},
        {"show rewarded",
         [] { GameAnalytics::ShowRewardedAds(false, "Skip_Level"); },
         "show_rewarded_ads",
         {"internet_available:string:False", "placement:string:Skip_Level"},
         {}},
        {"rewarded success",
         [] { GameAnalytics::RewardedAdsSuccess("button_skip_level_success"); },
         "rewarded_ads_success",
         {"placement:string:button_skip_level_success"},
         {"last_placement=button_skip_level_success"}},
        {"button click",
         [] { GameAnalytics::LogButtonClick("shop_car", "button_car_Taxi_3"); },
         "button_click",
         {"screen_name:string:shop_car", "name:string:button_car_Taxi_3"},
         {}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one running service whose records keep growing, so each case is judged
        // only by what was added after these two counts.
        const size_t eventsBefore = analytics().ReceivedEvents().size();
        const size_t propertiesBefore = analytics().ReceivedUserProperties().size();
        c.send();
        auto events = analytics().ReceivedEvents();
        auto properties = analytics().ReceivedUserProperties();
        // Stopping here on a wrong count also keeps back() from being called on an empty list or
        // from picking up an earlier case's event.
        ASSERT_EQ(events.size(), eventsBefore + 1);
        const auto& event = events.back();
        EXPECT_EQ(event.name, c.event);
        EXPECT_EQ(Describe(event.parameters), c.parameters);
        // The exact count catches an unexpected property even when the loop below has nothing to
        // compare. For "level start" one is expected, so the entry at the old count must be
        // "last_level=5".
        ASSERT_EQ(properties.size(), propertiesBefore + c.propertiesBefore.size());
        for (size_t i = 0; i < c.propertiesBefore.size(); ++i) {
            const auto& property = properties[propertiesBefore + i];
            EXPECT_EQ(property.name + "=" + property.value, c.propertiesBefore[i]);
            EXPECT_LT(property.seq, event.seq);  // the property goes first
        }
    }
}

TEST_F(GameAnalyticsTest, UserPropertiesTakeTheValuesTextForm) {
    GameAnalytics::TotalInterAds(3);
    GameAnalytics::TotalRewardedAds(12);
    GameAnalytics::LogFirebaseUserProperty("level_max", 9);
    GameAnalytics::LogFirebaseUserProperty("session_id", std::string("ss0:dfi0:d0"));
    // A bool must arrive as "True", while the string literal below must stay text: a literal
    // converts to bool more readily than to std::string, so an overload mix-up would show as
    // "mode=True".
    GameAnalytics::LogFirebaseUserProperty("flag", true);
    GameAnalytics::LogFirebaseUserProperty("mode", "bonus");
    EXPECT_THAT(Properties(),
                ElementsAre("total_interstitial_ads=3", "total_rewarded_ads=12", "level_max=9",
                            "session_id=ss0:dfi0:d0", "flag=True", "mode=bonus"));
    // Setting properties must not send an event as a side effect.
    EXPECT_THAT(EventNames(), IsEmpty());
}

// The first stroke on level 1 of a fresh install, as the line drawing reports it (the data store
// starts "playedLevel" at 1 with "level", so it already counts as a restart).
TEST_F(GameAnalyticsTest, TheFirstStrokeOnAFreshInstallReachesTheServiceInThisOrder) {
    GameAnalytics::LogLevelStart(1, true);
    GameAnalytics::LogFirebaseUserProperty("level_max", 1);

    // Events and properties are gathered from one file into one list, so their relative order can
    // be compared directly. Lines for other calls are skipped.
    std::vector<std::string> received;
    for (const auto& line : Lines(platform::LocalAnalyticsService::kFileName)) {
        if (line["call"] == "log_event") {
            received.push_back(line["name"].get<std::string>() + " " + line["params"].dump());
        } else if (line["call"] == "set_user_property") {
            received.push_back(line["name"].get<std::string>() + "=" +
                               line["value"].get<std::string>());
        }
    }
    // LogLevelStart accounts for the first two entries, its property ahead of its event; the
    // separate property call comes last.
    EXPECT_THAT(received, ElementsAre("last_level=1",
                                      R"(level_start [{"name":"level","type":"int","value":1},)"
                                      R"({"name":"restart","type":"string","value":"True"}])",
                                      "level_max=1"));
}

TEST_F(GameAnalyticsTest, WillShowEventsTakeTheInternetFlagAtTheCallAfterTheCallersFour) {
    // The flag is switched between the two calls, and the events are read only after both. The
    // first must still say False, which shows that the value was taken when the call was made.
    engine::Application::SetReachabilityOverride(false);
    BuiltinAnalytics::LogWillShowInterstitialAds(true, false, "LocalTest", "Restart",
                                                 {{"extra_a", "x"}, {"extra_b", 2}});
    engine::Application::SetReachabilityOverride(true);
    BuiltinAnalytics::LogWillShowRewardedAds(true, "LocalTest", "Skip_Level");

    auto events = analytics().ReceivedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "will_show_interstitial");
    // The caller's extras come after has_internet and keep their own types, so extra_b stays an
    // int.
    EXPECT_THAT(Describe(events[0].parameters),
                ElementsAre("should_show:string:True", "has_ads:string:False",
                            "network:string:LocalTest", "placement:string:Restart",
                            "has_internet:string:False", "extra_a:string:x", "extra_b:int:2"));
    EXPECT_EQ(events[1].name, "will_show_rewarded");
    EXPECT_THAT(Describe(events[1].parameters),
                ElementsAre("has_ads:string:True", "network:string:LocalTest",
                            "placement:string:Skip_Level", "has_internet:string:True"));

    // Both calls also reach the measurement service, in the same order. The first report has no
    // values, although its event carried seven parameters.
    auto reports = measurement().Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "will_show_interstitial");
    EXPECT_THAT(reports[0].values, IsEmpty());
    EXPECT_EQ(reports[1].name, "will_show_rewarded");
}

// Does not start analytics in a constructor, so a test can make calls before the service is ready.
class GameAnalyticsBeforeReadinessTest : public testing_support::AnalyticsFixture {};

TEST_F(GameAnalyticsBeforeReadinessTest, HeldBackEventsReachTheServiceBeforeHeldBackProperties) {
    // This call yields both the last_level property and the level_start event, so both kinds are
    // waiting when StartAnalytics runs.
    GameAnalytics::LogLevelStart(1, true);
    GameAnalytics::LogFirebaseUserProperty("level_max", 1);
    StartAnalytics();
    auto events = analytics().ReceivedEvents();
    auto properties = analytics().ReceivedUserProperties();
    EXPECT_THAT(EventNames(), ElementsAre("level_start"));
    EXPECT_THAT(Properties(), ElementsAre("last_level=1", "level_max=1"));
    ASSERT_FALSE(events.empty());
    ASSERT_FALSE(properties.empty());
    // This reverses the order seen on a ready service, where last_level goes ahead of level_start.
    // Here even the first property must have a higher sequence number than the event.
    EXPECT_LT(events[0].seq, properties[0].seq);
}

}  // namespace
