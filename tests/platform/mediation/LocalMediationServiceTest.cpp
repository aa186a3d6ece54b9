/*
 * Runs LocalMediationService through full-screen adverts, views that refresh, early closes and
 * requests from many threads, and checks what its listener hears. Recorder turns callbacks into
 * lines of text under a mutex, so tests can compare their exact order. Most tests use stepped
 * mode: the test advances the virtual clock, then steps the service's thread, and answers due by
 * then are delivered. The stress test lets the service run freely and waits on Recorder's
 * condition variable instead.
 */
#include "platform/mediation/LocalMediationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/VirtualTimeSource.h"

namespace {

using platform::LocalMediationService;
using platform::MediationAdFormat;
using platform::MediationAdInfo;
using platform::MediationCallback;
using testing::ElementsAre;

// Keeps every callback as "callback format unit", thread-safely.
class Recorder : public platform::IMediationListener {
public:
    void OnMediationInitialized() override { Add("initialized"); }
    void OnMediationCallback(MediationCallback callback, MediationAdFormat format,
                             const MediationAdInfo& info) override {
        // The line and its info are stored under two separate locks, and OnMediationInitialized
        // adds a line without an info. So heard() and infos() match by index only when no callback
        // is under way and no initialization was heard.
        Add(std::string(platform::MediationCallbackName(callback)) + " " +
            platform::MediationAdFormatName(format) + " " + info.adUnitIdentifier);
        std::lock_guard lock(mutex_);
        infos_.push_back(info);
    }
    // Returns a copy, because a reference would be read after the lock is gone.
    std::vector<std::string> heard() const {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    std::vector<MediationAdInfo> infos() const {
        std::lock_guard lock(mutex_);
        return infos_;
    }
    // Waits (really: the service runs freely) until `count` callbacks came, or 20 s.
    bool WaitFor(size_t count) {
        // The predicate is checked under the lock before sleeping and after each wake-up, so a
        // count already reached returns at once and a spurious wake-up does not end the wait. The
        // result is false when the time runs out first.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return heard_.size() >= count; });
    }

private:
    void Add(std::string line) {
        {
            // The inner block releases the mutex before notify_all, so a woken waiter does not run
            // straight into a held lock.
            std::lock_guard lock(mutex_);
            heard_.push_back(std::move(line));
        }
        changed_.notify_all();
    }
    // Mutable because the const getters lock it too.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> heard_;
    std::vector<MediationAdInfo> infos_;
};

class LocalMediationServiceTest : public testing::Test {
protected:
    LocalMediationServiceTest()
        : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}),
          service_(time_, platform::LocalServiceThread::Mode::Stepped) {
        service_.SetListener(&recorder_);
    }
    // Takes the listener away before the members are torn down, so no callback reaches the
    // recorder during teardown.
    ~LocalMediationServiceTest() override { service_.SetListener(nullptr); }

    void Advance(double seconds) {
        // Small steps, so that jobs posted by jobs run at their own times.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            time_.Advance(0.1);
            service_.thread().Step(time_.RealSeconds());
        }
    }

    engine::VirtualTimeSource time_;
    // Declared before service_ and so destroyed after it: the service never outlives its listener.
    Recorder recorder_;
    LocalMediationService service_;
};

TEST_F(LocalMediationServiceTest, FullScreenOutcomesFollowTheConfiguration) {
    struct Case {
        const char* name;
        MediationAdFormat format;
        LocalMediationService::Outcome outcome;
        std::vector<std::string> expected;
    };
    // Each of these outcomes differs from the defaults in a single field, so a change in the
    // expected lines comes from that field.
    LocalMediationService::Outcome noFill;
    noFill.fill = false;
    LocalMediationService::Outcome fails;
    fails.displayFails = true;
    LocalMediationService::Outcome late;
    late.rewardAfterClose = true;
    LocalMediationService::Outcome noReward;
    noReward.reward = false;
    // Revenue is paid right after the display, not at the close. A late reward only swaps the last
    // two lines. A failed display ends the sequence, with neither revenue nor "hidden", and a show
    // without a filled advert still gets its answer, "display_failed".
    const std::vector<Case> cases = {
        {"defaults, interstitial",
         MediationAdFormat::Interstitial,
         {},
         {"loaded interstitial u", "displayed interstitial u", "revenue_paid interstitial u",
          "hidden interstitial u"}},
        {"defaults, rewarded",
         MediationAdFormat::Rewarded,
         {},
         {"loaded rewarded u", "displayed rewarded u", "revenue_paid rewarded u",
          "reward_received rewarded u", "hidden rewarded u"}},
        {"reward after close",
         MediationAdFormat::Rewarded,
         late,
         {"loaded rewarded u", "displayed rewarded u", "revenue_paid rewarded u",
          "hidden rewarded u", "reward_received rewarded u"}},
        {"no reward",
         MediationAdFormat::Rewarded,
         noReward,
         {"loaded rewarded u", "displayed rewarded u", "revenue_paid rewarded u",
          "hidden rewarded u"}},
        {"display fails",
         MediationAdFormat::Interstitial,
         fails,
         {"loaded interstitial u", "display_failed interstitial u"}},
        {"no fill: the show fails too",
         MediationAdFormat::Rewarded,
         noFill,
         {"load_failed rewarded u", "display_failed rewarded u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case keeps outcomes and loaded adverts apart; the clock is shared
        // and simply runs on.
        LocalMediationService service(time_, platform::LocalServiceThread::Mode::Stepped);
        Recorder recorder;
        service.SetListener(&recorder);
        service.SetOutcome(c.format, c.outcome);
        service.LoadAd(c.format, "u");
        // Nine steps make 0.9 s, short of the default load time of 1 s, and the two steps further
        // down reach 1.1 s. Checking on either side of 1.0 keeps rounding in the sum of tenths
        // from deciding the result.
        for (int i = 0; i < 9; ++i) {
            time_.Advance(0.1);
            service.thread().Step(time_.RealSeconds());
        }
        EXPECT_TRUE(recorder.heard().empty()) << "answered before its load time";
        for (int i = 0; i < 2; ++i) {
            time_.Advance(0.1);
            service.thread().Step(time_.RealSeconds());
        }
        // Readiness follows the fill alone: the advert whose display will fail still counts as
        // ready.
        EXPECT_EQ(service.IsAdReady(c.format, "u"), c.outcome.fill);
        service.ShowAd(c.format, "u", "place", "");
        // 6 s is enough for a default advert to run its time and close, with the reward on either
        // side of the close.
        for (int i = 0; i < 60; ++i) {
            time_.Advance(0.1);
            service.thread().Step(time_.RealSeconds());
        }
        EXPECT_EQ(recorder.heard(), c.expected);
        // Whether it was shown, failed to display or never filled, no advert is left over after
        // the show.
        EXPECT_FALSE(service.IsAdReady(c.format, "u"));
        // The recorder is declared after the service and so destroyed first; the service must not
        // keep a pointer to it.
        service.SetListener(nullptr);
    }
}

TEST_F(LocalMediationServiceTest, CallbacksCarryTheAdInformationAndEverythingIsRecorded) {
    LocalMediationService::Outcome outcome;
    outcome.network = "NetA";
    outcome.revenue = 0.25;
    service_.SetOutcome(MediationAdFormat::Interstitial, outcome);
    service_.LoadAd(MediationAdFormat::Interstitial, "unit-3");
    Advance(1.0);
    service_.ShowAd(MediationAdFormat::Interstitial, "unit-3", "Restart", "");
    // A single step brings both "displayed" and "revenue_paid", which makes three infos with
    // "loaded"; hence index 2 for the revenue.
    Advance(0.1);
    // infos() returns a copy, and this local keeps it alive for the reference taken below.
    const auto infos = recorder_.infos();
    ASSERT_GE(infos.size(), 3u);
    const MediationAdInfo& revenue = infos[2];
    EXPECT_EQ(revenue.networkName, "NetA");
    EXPECT_EQ(revenue.adUnitIdentifier, "unit-3");
    // The info spells the format "INTER", while the records and the callback lines say
    // "interstitial".
    EXPECT_EQ(revenue.formatName, "INTER");
    EXPECT_DOUBLE_EQ(revenue.revenue, 0.25);
    EXPECT_EQ(revenue.placement, "Restart");

    // Callback records carry neither unit nor placement, so their lines end in two spaces; the
    // load has a unit but no placement and ends in one. The listener's info does name the unit.
    std::vector<std::string> records;
    for (const auto& r : service_.Records())
        records.push_back((r.isCallback ? "cb " : "op ") + r.what + " " + r.format + " " + r.unit +
                          " " + r.placement);
    EXPECT_THAT(records,
                ElementsAre("op load interstitial unit-3 ", "cb loaded interstitial  ",
                            "op show interstitial unit-3 Restart", "cb displayed interstitial  ",
                            "cb revenue_paid interstitial  "));
    // Ten steps of 0.1 need not add up to exactly 1.0 in doubles; this comparison allows 4 units
    // in the last place.
    EXPECT_DOUBLE_EQ(service_.Records()[1].t, 1.0);
}

TEST_F(LocalMediationServiceTest, ViewsLoadEarnWhenShownAndForgetAnswersForDestroyedViews) {
    service_.CreateView(MediationAdFormat::Banner, "b", platform::MediationViewAnchor::TopCenter);
    // The view is shown before its load has finished, so the revenue waits for the load and
    // follows it directly.
    service_.ShowView(MediationAdFormat::Banner, "b");
    Advance(1.0);
    EXPECT_THAT(recorder_.heard(), ElementsAre("loaded banner b", "revenue_paid banner b"));
    // Hiding and showing the loaded view again brings one more callback within 0.1 s, too soon for
    // another load of 1 s.
    service_.HideView(MediationAdFormat::Banner, "b");
    service_.ShowView(MediationAdFormat::Banner, "b");
    Advance(0.1);
    EXPECT_EQ(recorder_.heard().size(), 3u);

    service_.CreateView(MediationAdFormat::Mrec, "m", platform::MediationViewAnchor::Centered);
    // Destroyed while its load is still pending; the 2 s that follow pass the load's time, and its
    // answer must be dropped.
    service_.DestroyView(MediationAdFormat::Mrec, "m");
    Advance(2.0);
    EXPECT_EQ(recorder_.heard().size(), 3u) << "a destroyed view answered";
}

// A banner that refreshes in place loads again after each answer, with the fill of the moment,
// until it is destroyed; one made anew refreshes on its own clock only.
TEST_F(LocalMediationServiceTest, ARefreshingViewLoadsAgainAfterEachAnswerUntilDestroyed) {
    // The refresh time runs from answer to answer: the first comes at 1.0 after the load time and
    // the next at 3.0, so both are in by the check after 3.05.
    LocalMediationService::Outcome refreshing;
    refreshing.loadSeconds = 1.0;
    refreshing.refreshSeconds = 2.0;
    service_.SetOutcome(MediationAdFormat::Banner, refreshing);
    service_.CreateView(MediationAdFormat::Banner, "b", platform::MediationViewAnchor::TopCenter);
    Advance(3.05);
    EXPECT_THAT(recorder_.heard(), ElementsAre("loaded banner b", "loaded banner b"));

    // Changed while the view is live: the refresh due at about 5.0 already takes the new fill,
    // without the view being made again.
    refreshing.fill = false;
    service_.SetOutcome(MediationAdFormat::Banner, refreshing);
    Advance(2.0);
    EXPECT_THAT(recorder_.heard(),
                ElementsAre("loaded banner b", "loaded banner b", "load_failed banner b"));

    // Made anew at 5.05: its first answer at 6.05 and the next at 8.05; the old view's refresh
    // due at 7.05 is dropped.
    service_.CreateView(MediationAdFormat::Banner, "b", platform::MediationViewAnchor::TopCenter);
    Advance(3.1);
    // Three lines from the old view and two from the new one; had the old refresh survived, there
    // would be a sixth.
    EXPECT_EQ(recorder_.heard().size(), 5u);
    service_.DestroyView(MediationAdFormat::Banner, "b");
    // Three refresh periods pass, so a refresh that outlived the view would be heard.
    Advance(6.0);
    EXPECT_EQ(recorder_.heard().size(), 5u) << "a destroyed view refreshed";

    // Without a refresh a view loads once.
    service_.SetOutcome(MediationAdFormat::Mrec, LocalMediationService::Outcome{});
    service_.CreateView(MediationAdFormat::Mrec, "m", platform::MediationViewAnchor::Centered);
    Advance(10.0);
    EXPECT_EQ(recorder_.heard().size(), 6u);
}

// The user's close and the timed close race for the same advert: exactly one Hidden either way,
// and the reward only when the advert closed by itself.
TEST(LocalMediationServiceRaceTest, AnEarlyCloseRacingTheTimedCloseGivesOneHidden) {
    // Stepped mode puts the clock just past the timed close, so that both closes compete in the
    // same moment.
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0});
    LocalMediationService service(time, platform::LocalServiceThread::Mode::Stepped);
    Recorder recorder;
    service.SetListener(&recorder);
    auto step = [&](double seconds) {
        time.Advance(seconds);
        service.thread().Step(time.RealSeconds());
    };
    // Which close wins depends on how the threads are scheduled, so the race is repeated; the
    // checks hold for either winner.
    for (int round = 0; round < 200; ++round) {
        // The recorder keeps lines from earlier rounds; this marks where the present round begins,
        // and the erase below cuts off the rest.
        const size_t before = recorder.heard().size();
        service.LoadAd(MediationAdFormat::Rewarded, "r");
        step(1.0);
        service.ShowAd(MediationAdFormat::Rewarded, "r", "", "");
        // Puts the advert on screen at the present time, so that its watch time starts before the
        // 4.9 s that stop just short of its end.
        step(0.0);
        step(4.9);
        time.Advance(0.2);  // the timed close is due now
        bool closedEarly = false;
        // The result of CloseShownAdvert tells whether the user's close won. The flag is written
        // on this thread and read only after join, which orders the two without an atomic.
        std::thread user([&] { closedEarly = service.CloseShownAdvert(); });
        service.thread().Step(time.RealSeconds());
        user.join();
        step(0.0);  // the early close's answer, if it won
        std::vector<std::string> heard = recorder.heard();
        heard.erase(heard.begin(), heard.begin() + static_cast<long>(before));
        const auto count = [&](const std::string& line) {
            return std::count(heard.begin(), heard.end(), line);
        };
        ASSERT_EQ(count("hidden rewarded r"), 1) << "round " << round;
        ASSERT_EQ(count("reward_received rewarded r"), closedEarly ? 0 : 1) << "round " << round;
        ASSERT_EQ(service.ShownAdvert()->closedEarly, closedEarly);
        // Once the advert has closed, by either way, another close must be refused.
        EXPECT_FALSE(service.CloseShownAdvert()) << "closed twice";
    }
    service.SetListener(nullptr);
}

TEST_F(LocalMediationServiceTest, ARewardedAdvertClosedEarlyGrantsNoReward) {
    service_.LoadAd(MediationAdFormat::Rewarded, "r");
    Advance(1.0);
    service_.ShowAd(MediationAdFormat::Rewarded, "r", "", "");
    // Well short of the timed close at about 5 s, so the user's close below comes first.
    Advance(2.0);
    ASSERT_TRUE(service_.ShownAdvert());
    // rewarded tells what kind of advert it is, not that a reward was given; that is rewardGranted
    // below.
    EXPECT_TRUE(service_.ShownAdvert()->rewarded);
    EXPECT_TRUE(service_.CloseShownAdvert());
    // Runs past the moment of the timed close, which must add neither a second "hidden" nor a late
    // reward.
    Advance(10.0);
    EXPECT_THAT(recorder_.heard(), ElementsAre("loaded rewarded r", "displayed rewarded r",
                                               "revenue_paid rewarded r", "hidden rewarded r"));
    const platform::ShownTestAdvert shown = *service_.ShownAdvert();
    EXPECT_TRUE(shown.closed && shown.closedEarly);
    EXPECT_FALSE(shown.rewardGranted);
    EXPECT_EQ(service_.Records().back().what, "hidden");
}

// Several threads ask at once while the service runs freely; every load and every show gets
// exactly one answer.
TEST(LocalMediationServiceStressTest, EveryRequestFromManyThreadsGetsExactlyOneOutcome) {
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0});
    LocalMediationService service(time, platform::LocalServiceThread::Mode::Free);
    for (auto format : {MediationAdFormat::Interstitial, MediationAdFormat::Rewarded}) {
        // Zero times let the free-running service answer although nothing here advances the
        // virtual clock. Interstitials fill and rewarded adverts do not, so both ways of answering
        // a show are exercised; without a reward a shown advert gives exactly three callbacks.
        LocalMediationService::Outcome quick;
        quick.loadSeconds = 0;
        quick.watchSeconds = 0;
        quick.reward = false;
        quick.fill = format == MediationAdFormat::Interstitial;
        service.SetOutcome(format, quick);
    }
    Recorder recorder;
    service.SetListener(&recorder);

    constexpr int kThreads = 6;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. Even threads use
        // interstitials and odd ones rewarded adverts, each with its own unit, so answers can be
        // counted per thread.
        threads.emplace_back([&service, t] {
            const auto format =
                t % 2 ? MediationAdFormat::Rewarded : MediationAdFormat::Interstitial;
            const std::string unit = "unit" + std::to_string(t);
            for (int i = 0; i < kEach; ++i) {
                service.LoadAd(format, unit);
                // Asked straight after the load without waiting for its answer, so an
                // interstitial's show may succeed or fail; the count below accepts both.
                service.ShowAd(format, unit, "p" + std::to_string(i), "");
                (void)service.IsAdReady(format, unit);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Per request, loads: 1 answer; shows: display_failed (1) or displayed+revenue+hidden (3).
    std::map<std::string, int> loads, failedShows, shown, hidden;
    size_t seen = 0;
    // Counts afresh from the whole list on each call, and returns true when each unit has 50 load
    // answers and 50 finished shows. A show that displayed counts as finished only at its
    // "hidden".
    auto count = [&] {
        loads.clear(), failedShows.clear(), shown.clear(), hidden.clear();
        const std::vector<std::string> lines = recorder.heard();
        // Remembered so that the wait below asks for one line more than was counted; a line that
        // came in between ends that wait at once.
        seen = lines.size();
        for (const std::string& line : lines) {
            // The unit is what follows the last space, which works because the units here contain
            // none.
            const std::string unit = line.substr(line.rfind(' ') + 1);
            if (line.starts_with("loaded") || line.starts_with("load_failed")) loads[unit]++;
            if (line.starts_with("display_failed")) failedShows[unit]++;
            if (line.starts_with("displayed")) shown[unit]++;
            if (line.starts_with("hidden")) hidden[unit]++;
        }
        int done = 0;
        for (int t = 0; t < kThreads; ++t) {
            const std::string unit = "unit" + std::to_string(t);
            if (loads[unit] == kEach && failedShows[unit] + hidden[unit] == kEach) ++done;
        }
        return done == kThreads;
    };
    // Ends when the answers are complete, or when 20 s pass without a new callback.
    while (!count() && recorder.WaitFor(seen + 1)) {
    }
    // Counts once more, so a wait that ran out fails here and the maps hold the newest lines for
    // the checks below.
    ASSERT_TRUE(count());
    for (int t = 0; t < kThreads; ++t) {
        const std::string unit = "unit" + std::to_string(t);
        EXPECT_EQ(shown[unit], hidden[unit]) << unit;
        if (t % 2) {
            EXPECT_EQ(failedShows[unit], kEach) << unit << ": nothing fills rewarded";
        }
    }
    service.SetListener(nullptr);
}

}  // namespace
