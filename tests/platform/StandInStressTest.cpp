// The local stand-ins running freely on their own threads while several threads at once ask
// them for adverts, views, app-open adverts and consent, and another keeps changing how they
// answer. Whatever the interleaving, every request hears exactly one outcome. Meant to be run
// under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/SystemTimeSource.h"
#include "platform/LocalServiceThread.h"
#include "platform/LocalServices.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/mediation/LocalMediationService.h"

namespace {

using platform::AdError;
using platform::ConsentError;
using platform::IAppOpenAd;
using platform::LocalAdNetworkService;
using platform::LocalConsentService;
using platform::LocalMediationService;
using platform::LocalServiceThread;
using platform::MediationAdFormat;
using platform::MediationCallback;
using platform::MediationViewAnchor;

constexpr int kThreads = 8;
constexpr int kRounds = 50;
// No outcome below makes the services wait longer than this, in seconds.
constexpr double kLongestDelay = 0.005;
constexpr auto kDeadline = std::chrono::seconds(20);

// Runs `work(thread, round)` for kRounds rounds on each of kThreads threads started together,
// while `change(step)` runs step after step on one more thread until they have all finished,
// and `pump()` over and over on this thread (when given). A thread starts its next round only
// once the outcomes changed again, so that each thread's requests meet many of them.
void RunConcurrently(const std::function<void(int, int)>& work,
                     const std::function<void(int)>& change,
                     const std::function<void()>& pump = {}) {
    change(0);  // no request meets the services' defaults, which wait longer
    std::atomic<int> working{kThreads};
    std::atomic<int> steps{0};
    std::latch start(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                const int seen = steps.load();
                work(t, round);
                while (steps.load() == seen)
                    std::this_thread::yield();
            }
            --working;
        });
    }
    std::thread changer([&] {
        start.arrive_and_wait();
        for (int step = 1; working.load() > 0; ++step) {
            change(step);
            ++steps;
            std::this_thread::yield();
        }
    });
    if (pump) {
        while (working.load() > 0)
            pump();
    }
    for (std::thread& thread : threads)
        thread.join();
    changer.join();
}

// Returns once the worker has run every job posted so far and every job those posted in turn;
// false when that took longer than the deadline.
bool Settle(LocalServiceThread& thread) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    do {
        auto ran = std::make_shared<std::promise<void>>();
        std::future<void> done = ran->get_future();
        // Due after every job already waiting, none of which waits longer, so it runs last.
        thread.PostAfter(kLongestDelay, [ran] { ran->set_value(); });
        if (done.wait_until(deadline) != std::future_status::ready) return false;
    } while (thread.PendingJobs() > 0);
    return true;
}

std::string UnitName(int thread, int round) {
    return "t" + std::to_string(thread) + "-" + std::to_string(round);
}

class StandInStressTest : public testing::Test {
protected:
    StandInStressTest() { engine::Application::SetReachabilityOverride(true); }
    ~StandInStressTest() override { engine::Application::SetReachabilityOverride(std::nullopt); }

    // Reachability flips now and then, so offline answers mix in.
    static void FlipReachability(int step) {
        engine::Application::SetReachabilityOverride(step % 8 != 3);
    }

    engine::SystemTimeSource time_;
};

// --- Mediation ---

// Counts every callback per format, ad unit and kind.
class MediationTally : public platform::IMediationListener {
public:
    using Counts = std::array<int, 7>;

    void OnMediationInitialized() override { ++initialized_; }
    void OnMediationCallback(MediationCallback callback, MediationAdFormat format,
                             const platform::MediationAdInfo& info) override {
        std::lock_guard lock(mutex_);
        counts_[{format, info.adUnitIdentifier}][static_cast<size_t>(callback)]++;
        ++total_;
    }

    Counts Of(MediationAdFormat format, const std::string& unit) const {
        std::lock_guard lock(mutex_);
        auto it = counts_.find({format, unit});
        return it == counts_.end() ? Counts{} : it->second;
    }
    // One kind of callback over every format and unit.
    int Total(MediationCallback callback) const {
        std::lock_guard lock(mutex_);
        int sum = 0;
        for (const auto& [key, counts] : counts_)
            sum += counts[static_cast<size_t>(callback)];
        return sum;
    }
    int total() const {
        std::lock_guard lock(mutex_);
        return total_ + initialized_.load();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::pair<MediationAdFormat, std::string>, Counts> counts_;
    int total_ = 0;
    std::atomic<int> initialized_{0};
};

int Get(const MediationTally::Counts& counts, MediationCallback callback) {
    return counts[static_cast<size_t>(callback)];
}

TEST_F(StandInStressTest, MediationAnswersEveryLoadAndShowExactlyOnce) {
    MediationTally tally;
    LocalMediationService service(time_, LocalServiceThread::Mode::Free);
    service.SetListener(&tally);
    service.Initialize();

    std::vector<LocalMediationService::Outcome> outcomes(5);
    outcomes[1].fill = false;
    outcomes[1].loadSeconds = 0.001;
    outcomes[2].loadSeconds = 0.002;
    outcomes[2].displayFails = true;
    outcomes[3].reward = false;
    outcomes[3].watchSeconds = 0.001;
    outcomes[4].rewardAfterClose = true;
    outcomes[4].watchSeconds = 0.002;
    outcomes[4].network = "Other";
    for (auto& outcome : outcomes) {
        if (outcome.fill && !outcome.displayFails) outcome.loadSeconds = 0;  // shown at once
        if (outcome.watchSeconds > kLongestDelay) outcome.watchSeconds = 0;
    }
    const std::array<MediationAdFormat, 4> formats = {
        MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::Banner,
        MediationAdFormat::Mrec};

    std::atomic<int> requests{1};  // Initialize
    RunConcurrently(
        [&](int t, int i) {
            const std::string unit = UnitName(t, i);
            const MediationAdFormat full =
                (t + i) % 2 ? MediationAdFormat::Rewarded : MediationAdFormat::Interstitial;
            service.LoadAd(full, unit);
            (void)service.IsAdReady(full, unit);
            service.ShowAd(full, unit, "p", "");
            const MediationAdFormat view =
                t % 2 ? MediationAdFormat::Banner : MediationAdFormat::Mrec;
            service.CreateView(view, unit, MediationViewAnchor::BottomCenter);
            service.SetViewWidth(view, unit, 320.0f);
            service.SetViewBackgroundColor(view, unit, engine::Color{0, 0, 0, 0});
            service.ShowView(view, unit);
            service.HideView(view, unit);
            service.SetViewAnchor(view, unit, static_cast<MediationViewAnchor>(i % 9));
            // Every third view goes again at once; the others stay up.
            if (i % 3 == 0) {
                service.DestroyView(view, unit);
            } else {
                service.ShowView(view, unit);
            }
            requests += 9;
        },
        [&](int step) {
            for (size_t f = 0; f < formats.size(); ++f)
                service.SetOutcome(formats[f], outcomes[(step + f) % outcomes.size()]);
            (void)service.outcome(MediationAdFormat::Rewarded);
            // The on-screen card meanwhile: read, and now and then closed by the user.
            (void)service.ShownAdvert();
            if (step % 16 == 0 && service.CloseShownAdvert()) ++requests;
            if (step % 64 == 0) (void)service.Records();  // the driver's query meanwhile
        });
    ASSERT_TRUE(Settle(service.thread()));
    // Which outcome a racing request met is up to the threads; each outcome then meets one
    // rewarded request of its own while it holds still, so every kind of answer is sure to come.
    for (size_t k = 0; k < outcomes.size(); ++k) {
        service.SetOutcome(MediationAdFormat::Rewarded, outcomes[k]);
        const std::string unit = "still-" + std::to_string(k);
        service.LoadAd(MediationAdFormat::Rewarded, unit);
        service.ShowAd(MediationAdFormat::Rewarded, unit, "p", "");
        requests += 2;
        ASSERT_TRUE(Settle(service.thread()));
    }

    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRounds; ++i) {
            const std::string unit = UnitName(t, i);
            SCOPED_TRACE(unit);
            const bool rewarded = (t + i) % 2;
            const auto full = tally.Of(
                rewarded ? MediationAdFormat::Rewarded : MediationAdFormat::Interstitial, unit);
            const int loaded = Get(full, MediationCallback::Loaded);
            const int hidden = Get(full, MediationCallback::Hidden);
            const int displayed = Get(full, MediationCallback::Displayed);
            EXPECT_EQ(loaded + Get(full, MediationCallback::LoadFailed), 1);
            EXPECT_EQ(Get(full, MediationCallback::DisplayFailed) + hidden, 1);
            EXPECT_EQ(displayed, hidden);
            EXPECT_EQ(Get(full, MediationCallback::RevenuePaid), displayed);
            EXPECT_LE(displayed, loaded);  // nothing shows that never loaded
            EXPECT_LE(Get(full, MediationCallback::RewardReceived), rewarded ? hidden : 0);

            const MediationAdFormat view =
                t % 2 ? MediationAdFormat::Banner : MediationAdFormat::Mrec;
            const auto views = tally.Of(view, unit);
            const int viewLoaded = Get(views, MediationCallback::Loaded);
            const int viewAnswers = viewLoaded + Get(views, MediationCallback::LoadFailed);
            const int revenue = Get(views, MediationCallback::RevenuePaid);
            MediationViewAnchor anchor{};
            if (i % 3 == 0) {
                EXPECT_LE(viewAnswers, 1);
                EXPECT_FALSE(service.ViewAnchor(view, unit, anchor));
            } else {
                EXPECT_EQ(viewAnswers, 1);
                // Loaded and on screen: at least one impression, one per show at most.
                EXPECT_EQ(revenue >= 1 && revenue <= 2, viewLoaded == 1) << revenue;
                ASSERT_TRUE(service.ViewAnchor(view, unit, anchor));
                EXPECT_EQ(anchor, static_cast<MediationViewAnchor>(i % 9));
            }
            if (viewLoaded == 0) {
                EXPECT_EQ(revenue, 0);
            }
        }
    }
    // Nothing lost on the way: each request recorded once, each callback recorded and heard.
    int recordedRequests = 0;
    int recordedCallbacks = 0;
    for (const auto& record : service.Records())
        (record.isCallback ? recordedCallbacks : recordedRequests)++;
    EXPECT_EQ(recordedRequests, requests.load());
    EXPECT_EQ(recordedCallbacks, tally.total());
    // The changing outcomes reached the requests.
    for (MediationCallback kind :
         {MediationCallback::Loaded, MediationCallback::LoadFailed, MediationCallback::Hidden,
          MediationCallback::DisplayFailed, MediationCallback::RewardReceived}) {
        EXPECT_GT(tally.Total(kind), 0) << platform::MediationCallbackName(kind);
    }
    service.SetListener(nullptr);
}

// --- Ad network ---

TEST_F(StandInStressTest, AdNetworkAnswersEveryAppOpenLoadAndShowExactlyOnce) {
    struct ShowTally {
        std::string unit;
        bool again = false;  // the advert's second show
        int presented = 0, impression = 0, paid = 0, dismissed = 0, failed = 0, badCode = 0;
    };
    std::mutex mutex;
    std::map<std::string, int> loadAnswers;  // per unit
    int malformedAnswers = 0;                // not exactly one of advert and error
    int loadedAds = 0;
    std::vector<std::shared_ptr<IAppOpenAd>> toShow;
    std::map<int, ShowTally> shows;  // per show request
    int nextShow = 0;

    auto count = [&](int id, int ShowTally::*field) {
        std::lock_guard lock(mutex);
        ++(shows[id].*field);
    };
    // Shows the advert (a third of them twice) with handlers that count per show request.
    auto show = [&](const std::shared_ptr<IAppOpenAd>& ad, bool twice) {
        for (int n = 0; n < (twice ? 2 : 1); ++n) {
            int id = 0;
            {
                std::lock_guard lock(mutex);
                id = nextShow++;
                shows[id].unit = ad->adUnitId();
                shows[id].again = n == 1;
            }
            ad->SetHandlers({
                [&, id] { count(id, &ShowTally::dismissed); },
                [&, id](const AdError& error) {
                    count(id, &ShowTally::failed);
                    if (error.code != AdError::kPresentationFailed) count(id, &ShowTally::badCode);
                },
                [&, id] { count(id, &ShowTally::presented); },
                [&, id] { count(id, &ShowTally::impression); },
                [&, id](const platform::AdValue&) { count(id, &ShowTally::paid); },
            });
            ad->Show();
        }
    };
    auto take = [&]() -> std::shared_ptr<IAppOpenAd> {
        std::lock_guard lock(mutex);
        if (toShow.empty()) return nullptr;
        auto ad = toShow.back();
        toShow.pop_back();
        return ad;
    };
    // After the tallies, so that it stops before they go.
    LocalAdNetworkService service(time_, LocalServiceThread::Mode::Free);

    std::vector<LocalAdNetworkService::AppOpenOutcome> outcomes(5);
    outcomes[1].fill = false;
    outcomes[2].networkError = true;
    outcomes[3].displayFails = true;
    outcomes[4].loadSeconds = 0.002;
    outcomes[4].watchSeconds = 0.002;
    for (auto& outcome : outcomes) {
        if (outcome.loadSeconds > kLongestDelay) outcome.loadSeconds = 0.001;
        if (outcome.watchSeconds > kLongestDelay) outcome.watchSeconds = 0;
    }

    auto load = [&](int t, int i) {
        service.LoadAppOpenAd(
            UnitName(t, i), {},
            i % 2 ? platform::ScreenOrientation::Landscape : platform::ScreenOrientation::Portrait,
            [&, unit = UnitName(t, i)](std::shared_ptr<IAppOpenAd> ad,
                                       std::optional<AdError> error) {
                std::lock_guard lock(mutex);
                ++loadAnswers[unit];
                if ((ad != nullptr) == error.has_value()) ++malformedAnswers;
                if (error && error->code != AdError::kNoFill &&
                    error->code != AdError::kNetworkError) {
                    ++malformedAnswers;
                }
                if (ad) {
                    ++loadedAds;
                    toShow.push_back(std::move(ad));
                }
            });
    };
    // Shows, from this thread, what loaded and nobody showed yet.
    auto showLeftovers = [&] {
        for (int i = 0; auto ad = take(); ++i)
            show(ad, i % 3 == 0);
    };

    RunConcurrently(
        [&](int t, int i) {
            load(t, i);
            // Adverts loaded for anyone's request are shown from these threads.
            if (auto ad = take()) show(ad, i % 3 == 0);
        },
        [&](int step) {
            service.SetAppOpenOutcome(outcomes[step % outcomes.size()]);
            FlipReachability(step);
            (void)service.ShownAdvert();
            if (step % 16 == 0) (void)service.CloseShownAdvert();
            if (step % 64 == 0) (void)service.Records();
        });
    ASSERT_TRUE(Settle(service.thread()));
    // What loaded after the requesters finished is shown from here.
    showLeftovers();
    ASSERT_TRUE(Settle(service.thread()));

    // Which answers the changing outcomes gave above is up to the interleaving. Each outcome in
    // turn is now held still while every thread asks at once, so that loads that fill, loads
    // that fail, shows that close and shows that fail are all surely among those counted.
    const int rounds = kRounds + static_cast<int>(outcomes.size());
    engine::Application::SetReachabilityOverride(true);
    for (int round = kRounds; round < rounds; ++round) {
        service.SetAppOpenOutcome(outcomes[static_cast<size_t>(round - kRounds)]);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                load(t, round);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_TRUE(Settle(service.thread()));
        showLeftovers();
        ASSERT_TRUE(Settle(service.thread()));
    }

    std::lock_guard lock(mutex);
    EXPECT_EQ(malformedAnswers, 0);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < rounds; ++i)
            EXPECT_EQ(loadAnswers[UnitName(t, i)], 1) << UnitName(t, i);
    }
    std::map<std::string, int> dismissedPerAd;
    int dismissed = 0;
    int failed = 0;
    for (const auto& [id, s] : shows) {
        SCOPED_TRACE(s.unit + (s.again ? " (again)" : ""));
        EXPECT_EQ(s.dismissed + s.failed, 1);
        EXPECT_EQ(s.presented, s.dismissed);
        EXPECT_EQ(s.impression, s.presented);
        EXPECT_EQ(s.paid, s.presented);
        EXPECT_EQ(s.badCode, 0);
        if (s.again) {
            EXPECT_EQ(s.failed, 1);  // an advert shows once
        }
        dismissedPerAd[s.unit] += s.dismissed;
        dismissed += s.dismissed;
        failed += s.failed;
    }
    for (const auto& [unit, n] : dismissedPerAd)
        EXPECT_LE(n, 1) << unit;
    EXPECT_GT(loadedAds, 0);
    EXPECT_LT(loadedAds, kThreads * rounds);  // some loads failed
    EXPECT_GT(dismissed, 0);
    EXPECT_GT(failed, 0);

    int loadRequests = 0;
    int showRequests = 0;
    for (const auto& record : service.Records()) {
        loadRequests += record.op == "load";
        showRequests += record.op == "show";
    }
    EXPECT_EQ(loadRequests, kThreads * rounds);
    EXPECT_EQ(showRequests, static_cast<int>(shows.size()));
}

// --- Consent ---

TEST_F(StandInStressTest, ConsentAnswersEveryRequestOnceOnTheDrainingThread) {
    const std::thread::id main = std::this_thread::get_id();
    // Touched only on this thread, where the answers are drained.
    std::vector<int> answers(2 * kThreads * kRounds, 0);
    int offMainThread = 0;
    int badCodes = 0;
    platform::LocalServices services(time_);
    LocalConsentService service(time_, LocalServiceThread::Mode::Free);
    service.AttachTo(services);
    auto answer = [&](int id, bool isUpdate) {
        return [&, id, isUpdate](std::optional<ConsentError> error) {
            ++answers[id];
            if (std::this_thread::get_id() != main) ++offMainThread;
            const bool expected = !error || error->code == ConsentError::kInternalError ||
                                  (isUpdate && error->code == ConsentError::kNetworkError);
            if (!expected) ++badCodes;
        };
    };

    std::vector<LocalConsentService::Outcome> outcomes(5);
    outcomes[0].eea = true;
    outcomes[1].fails = true;
    outcomes[2].eea = true;
    outcomes[2].formFails = true;
    outcomes[3].updateSeconds = 0.001;
    outcomes[4].eea = true;
    outcomes[4].formSeconds = 0.002;
    for (auto& outcome : outcomes) {
        if (outcome.updateSeconds > kLongestDelay) outcome.updateSeconds = 0;
        if (outcome.formSeconds > kLongestDelay) outcome.formSeconds = 0.001;
    }

    RunConcurrently(
        [&](int t, int i) {
            const int id = 2 * (t * kRounds + i);
            platform::ConsentRequestParameters parameters;
            if (i % 3 != 0) {
                platform::ConsentDebugSettings debug;
                debug.geography = i % 3 == 1 ? platform::ConsentDebugGeography::EEA
                                             : platform::ConsentDebugGeography::NotEEA;
                debug.testDeviceHashedIds = {"LOCAL-TEST-DEVICE"};
                parameters.debugSettings = debug;
            }
            service.RequestConsentInfoUpdate(parameters, answer(id, true));
            service.LoadAndShowConsentFormIfRequired(answer(id + 1, false));
            (void)service.CanRequestAds();
        },
        [&](int step) {
            service.SetOutcome(outcomes[step % outcomes.size()]);
            FlipReachability(step);
            // The on-screen dialog meanwhile: now and then the user answers before the timer.
            if (step % 16 == 0 && service.FormShowing()) (void)service.AnswerForm(step % 32 == 0);
            if (step % 64 == 0) (void)service.Records();
        },
        // This thread plays the main thread's frames meanwhile.
        [&] {
            services.Update(time_.RealSeconds());
            std::this_thread::yield();
        });
    ASSERT_TRUE(Settle(service.thread()));
    services.Update(time_.RealSeconds());

    for (size_t id = 0; id < answers.size(); ++id)
        EXPECT_EQ(answers[id], 1) << "request " << id;
    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(badCodes, 0);

    std::map<std::string, int> records;
    for (const auto& record : service.Records())
        ++records[record.op.empty() ? record.callback : record.op];
    const int requests = kThreads * kRounds;
    EXPECT_EQ(records["update"], requests);
    EXPECT_EQ(records["update_done"] + records["update_failed"], requests);
    EXPECT_EQ(records["load_and_show_form"], requests);
    EXPECT_EQ(records["form_not_required"] + records["form_failed"] + records["form_answered"],
              requests);
    EXPECT_EQ(records["form_shown"], records["form_answered"]);
    EXPECT_EQ(service.formsShown(), records["form_shown"]);
    EXPECT_GT(records["update_done"], 0);
    EXPECT_GT(records["update_failed"], 0);
    EXPECT_GT(records["form_not_required"], 0);
    EXPECT_GT(records["form_shown"] + records["form_failed"], 0);
    service.DetachFrom(services);
}

}  // namespace
