/*
 * Runs sender threads against the main thread to check that no event is lost, repeated or
 * reordered while the manager becomes ready. The senders wait on a flag until Initialize has been
 * called, then send while the main thread runs frames. Once they are joined, one more frame lets
 * the queue empty before the received list is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "analytics/FirebaseManager.h"
#include "analytics/RemoteConfigManager.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

// Ad services report from their own threads while the main thread starts the services, flushes
// what was held back and reads remote values: every event arrives once, each sender's in order.
class FirebaseManagerThreadTest : public testing_support::AnalyticsFixture {};

TEST_F(FirebaseManagerThreadTest, EventsFromOtherThreadsDuringTheFlushArriveOnceInOrder) {
    constexpr int kSenders = 4;
    constexpr int kEventsEach = 300;
    RemoteConfigManager::InitializeRemoteConfig();
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        // The loop changes s, so it is captured by value; go outlives the threads because they are
        // joined below.
        senders.emplace_back([s, &go] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kEventsEach; ++i) {
                FirebaseManager::Instance().LogFirebaseEvent("ad_impression",
                                                             {{"sender", s}, {"index", i}});
                if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    FirebaseManager::Instance().Initialize();
    go = true;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        RemoteConfigManager::GetLong("show_interstitial_ads_interval");
    }
    for (auto& t : senders)
        t.join();
    Frames(1);

    ASSERT_TRUE(FirebaseManager::Instance().IsInitialized());
    EXPECT_EQ(FirebaseManager::Instance().QueuedEventCount(), 0u);
    // A missing key starts at 0, so a sender's indexes must run 0, 1, 2: receiving 0, 1, 3 fails
    // at the third event, where 2 is expected.
    std::map<int64_t, int64_t> next;
    auto events = analytics().ReceivedEvents();
    ASSERT_EQ(events.size(), static_cast<size_t>(kSenders * kEventsEach));
    for (const auto& e : events) {
        const int64_t sender = e.parameters[0].intValue();
        EXPECT_EQ(e.parameters[1].intValue(), next[sender]++) << "sender " << sender;
    }
    EXPECT_TRUE(FirebaseManager::Instance().IsRemoteConfigFetched());
}

}  // namespace
