// What the driver reports (the log, the sounds, what reached each local service) is kept in
// memory for as long as the game runs, in the window as in headless runs: each record keeps only
// its newest entries, so that a game left running for days does not grow without bound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/HistoryRing.h"
#include "engine/core/Log.h"
#include "engine/core/VirtualTimeSource.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/measurement/LocalMeasurementService.h"
#include "platform/mediation/LocalMediationService.h"
#include "platform/store/LocalStoreService.h"
#include "tests/support/TempDir.h"

namespace {

using platform::LocalServiceThread;

// The tests expect each record to use the ring's default capacity; one given another size would
// need its own expected count.
constexpr size_t kCapacity = engine::HistoryRing<int>::kDefaultCapacity;
// How far the records are overfilled. It has to be above zero, or nothing would be dropped.
constexpr int kExtra = 7;

// One record: `add(i)` makes it hear entry i, `names()` reads back what it holds, each entry
// as the text that tells entries apart.
struct History {
    const char* name;
    // Also called with -1 for the entry after the filling, so it has to take a negative number.
    std::function<void(int)> add;
    std::function<std::vector<std::string>()> names;
};

class InMemoryHistoriesTest : public testing::Test {
protected:
    // The tests log more lines than the history holds; echoing is off so they do not flood stderr.
    // The setting belongs to the process, so the destructor turns it back on.
    InMemoryHistoriesTest() { engine::Log::SetEchoToStderr(false); }
    ~InMemoryHistoriesTest() override {
        engine::Log::SetEchoToStderr(true);
        engine::Log::ClearHistory();
    }

    testing_support::TempDir dir_;
    engine::VirtualTimeSource time_{engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}};
};

// Returns copies of the texts, so a list read earlier stays as it was when more entries arrive.
template <class Records, class Field>
std::vector<std::string> Texts(const Records& records, Field field) {
    std::vector<std::string> out;
    for (const auto& record : records)
        out.push_back(field(record));
    return out;
}

TEST_F(InMemoryHistoriesTest, EachKeepsOnlyItsNewestEntries) {
    // Nothing here updates the services after a request, so the entries counted are those the
    // calls themselves leave.
    const auto mode = LocalServiceThread::Mode::Stepped;
    // This clock stands still at 0, so the sounds are told apart by name and not by time.
    engine::AudioManager audio(std::make_unique<engine::NullAudioBackend>(), [] { return 0.0; });
    platform::LocalMediationService mediation(time_, mode);
    platform::LocalAdNetworkService adNetwork(time_, mode);
    platform::LocalConsentService consent(time_, mode);
    platform::LocalAnalyticsService analytics(dir_.path().string(), time_, mode);
    platform::LocalMeasurementService measurement(dir_.path().string(), time_, mode);
    platform::LocalStoreService store(time_, mode, dir_.path().string(), "1.0");
    auto unit = [](int i) { return "unit-" + std::to_string(i); };

    // Many of these lambdas refer to the locals above, so the table must not outlive this test
    // body.
    const History histories[] = {
        {"log", [](int i) { engine::Log::Info("line " + std::to_string(i)); },
         [] {
             return Texts(engine::Log::History(), [](const engine::LogLine& l) { return l.text; });
         }},
        {"sounds",
         [&](int i) {
             // Each entry gets a sound of its own, declared before it is played, so that the names
             // in the history differ.
             audio.DeclareSound("s" + std::to_string(i), 0.1, false);
             audio.Play("s" + std::to_string(i));
         },
         [&] { return Texts(audio.History(), [](const auto& e) { return e.name; }); }},
        {"mediation",
         [&](int i) { mediation.LoadAd(platform::MediationAdFormat::Interstitial, unit(i)); },
         [&] { return Texts(mediation.Records(), [](const auto& r) { return r.unit; }); }},
        {"app-open adverts",
         [&](int i) {
             adNetwork.LoadAppOpenAd(unit(i), {}, platform::ScreenOrientation::Portrait, nullptr);
         },
         [&] { return Texts(adNetwork.Records(), [](const auto& r) { return r.unit; }); }},
        {"consent",
         [&](int) {
             // Its records differ only in their time.
             time_.Advance(0.001);
             // The clock was moved by a millisecond first, a step that still shows in the six
             // decimals std::to_string prints.
             consent.RequestConsentInfoUpdate({}, nullptr);
         },
         [&] {
             return Texts(consent.Records(), [](const auto& r) { return std::to_string(r.t); });
         }},
        {"store",
         [&](int) {
             time_.Advance(0.001);
             store.RequestReviewFlow(nullptr);
         },
         [&] { return Texts(store.Records(), [](const auto& r) { return std::to_string(r.t); }); }},
        {"analytics events", [&](int i) { analytics.LogEvent("e" + std::to_string(i), {}); },
         [&] { return Texts(analytics.ReceivedEvents(), [](const auto& e) { return e.name; }); }},
        {"user properties", [&](int i) { analytics.SetUserProperty("p", std::to_string(i)); },
         [&] {
             // The property name is the same each time and only the value changes, so this also
             // shows that setting one property again adds an entry and does not replace the last.
             return Texts(analytics.ReceivedUserProperties(),
                          [](const auto& p) { return p.value; });
         }},
        {"measurement", [&](int i) { measurement.SendEvent("m" + std::to_string(i), {}); },
         [&] { return Texts(measurement.Reports(), [](const auto& r) { return r.name; }); }},
    };
    for (const History& history : histories) {
        SCOPED_TRACE(history.name);
        // The log is shared by the process, while the other records belong to objects made in this
        // test, so it alone needs emptying.
        engine::Log::ClearHistory();
        for (int i = 0; i < static_cast<int>(kCapacity) + kExtra; ++i)
            history.add(i);
        const std::vector<std::string> kept = history.names();
        // Stops here on a wrong size, because the checks below read the last and the second entry
        // of this list.
        ASSERT_EQ(kept.size(), kCapacity);
        // One more: it is kept, and the oldest goes.
        history.add(-1);
        const std::vector<std::string> newest = history.names();
        EXPECT_EQ(newest.size(), kCapacity);
        EXPECT_NE(newest.back(), kept.back());
        // Entries 0 to 6 went during the filling, so the list began with entry 7. After one more
        // call it must begin with the former second, entry 8: exactly one left, and from the old
        // end.
        EXPECT_EQ(newest.front(), kept[1]);
    }
}

TEST_F(InMemoryHistoriesTest, TheLogTellsHowManyLinesItLetGo) {
    // The dropped count is compared with this test's own seven, so clearing has to reset that
    // count along with the lines.
    engine::Log::ClearHistory();
    for (size_t i = 0; i < kCapacity + kExtra; ++i)
        engine::Log::Info("line " + std::to_string(i));
    std::vector<engine::LogLine> lines = engine::Log::History();
    ASSERT_EQ(lines.size(), kCapacity);
    EXPECT_EQ(lines.front().text, "line " + std::to_string(kExtra));
    EXPECT_EQ(lines.back().text, "line " + std::to_string(kCapacity + kExtra - 1));
    EXPECT_EQ(engine::Log::HistoryDropped(), static_cast<size_t>(kExtra));
}

}  // namespace
