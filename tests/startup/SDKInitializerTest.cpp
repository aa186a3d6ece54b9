/*
 * Checks start-up on a virtual clock: how sessions and days are counted, on which frame each
 * service starts, and that the counts carry over between launches. The counting tests call
 * CountSession with chosen times. The start-up tests attach local analytics services to the
 * engine, step it frame by frame and read what those services recorded. The last test builds a
 * whole engine over a preference database on disk for each launch. The analytics managers and the
 * installed preference store are shared by the process, so they are reset or put back around each
 * use.
 */
#include "startup/SDKInitializer.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/MMPManager.h"
#include "analytics/RemoteConfigManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SqliteKeyValueStore.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "startup/SDKPlayerPrefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using engine::GameObject;
using engine::LocalDateTime;
using engine::PlayerPrefs;
using Rampline::SDKInitializer;
using testing_support::TempDir;
using ZarvoFoundation::SDKPlayerPrefs;

namespace {

constexpr int64_t kMillisPerHour = 3'600'000;

// Takes fractions of an hour: 23 + 59/60 comes to about 86,340,000 ms, one minute short of a day's
// 86,400,000. The cast drops any part of a millisecond.
LocalDateTime HoursAfter(const LocalDateTime& start, double hours) {
    return LocalDateTime::FromMillisSinceEpoch(start.MillisSinceEpoch() +
                                               static_cast<int64_t>(hours * kMillisPerHour));
}

// Fresh analytics and measurement managers around each test.
struct FreshManagers {
    // Resetting on both sides clears what an earlier test left and leaves nothing for the next.
    FreshManagers() { Reset(); }
    ~FreshManagers() { Reset(); }
    static void Reset() {
        FirebaseManager::ResetInstanceForTests();
        MMPManager::ResetInstanceForTests();
    }
};

class SDKInitializerTest : public testing_support::EngineFixture {
protected:
    const LocalDateTime install_ = engine_.clock().LocalNow();
    FreshManagers managers_;
};

TEST_F(SDKInitializerTest, FirstRunCountsSessionZeroOnDayZero) {
    // The three parts carry the session number, the whole days since install and the count of
    // engaged days, the same numbers that are stored under the keys below.
    EXPECT_EQ(SDKInitializer::CountSession(install_), "ss0:dfi0:d0");

    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("first_run", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("session_id"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("day_from_install", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("engage_day", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("first_open_time"),
              std::to_string(SDKPlayerPrefs::ToPackedDate(install_, 0)));
}

TEST_F(SDKInitializerTest, LaterRunsCountSessionsWholeDaysAndEngagedDays) {
    struct Case {
        const char* what;
        // Every entry is measured from the install, not from the run before it. In {72, 80} both
        // runs fall on day 3, which counts as one engaged day; {30, 75} falls on days 1 and 3 and
        // counts two. Day 0 adds none.
        std::vector<double> hoursAfterInstall;  // of the runs after the first
        const char* expected;                   // of the last run
    };
    const Case cases[] = {
        {"second run the same day", {2}, "ss1:dfi0:d0"},
        {"a minute short of a day", {23 + 59.0 / 60}, "ss1:dfi0:d0"},
        {"36 hours are one day", {36}, "ss1:dfi1:d1"},
        {"third run three days after install", {1, 72}, "ss2:dfi3:d1"},
        {"two runs on day three count it once", {72, 80}, "ss2:dfi3:d1"},
        {"days one and three", {30, 75}, "ss2:dfi3:d2"},
    };
    for (const Case& c : cases) {
        // Each case needs an empty store, or its session numbers would continue from the case
        // before.
        engine::ScopedMemoryPrefs fresh;
        // The first run fixes the install time and is session 0, so a case with two later runs
        // ends at ss2.
        SDKInitializer::CountSession(install_);
        std::string last;
        for (double hours : c.hoursAfterInstall)
            last = SDKInitializer::CountSession(HoursAfter(install_, hours));
        EXPECT_EQ(last, c.expected) << c.what;
    }
}

// The local services of one run, attached to the fixture's engine.
class SDKStartupTest : public SDKInitializerTest {
protected:
    SDKStartupTest() { engine_.AddSystem(&services_); }
    // The engine belongs to the base class and outlives the services, so it must let go of them
    // before they are destroyed.
    ~SDKStartupTest() override { engine_.RemoveSystem(&services_); }

    // Each line of the file is one call. The closing quote in the search text keeps "start" from
    // matching a longer name that begins with it, and a file not yet written counts as 0.
    int CallsIn(const char* file, const std::string& call) const {
        std::ifstream in(dir_.File(file));
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"call\":\"" + call + "\"") != std::string::npos) ++count;
        }
        return count;
    }
    int MeasurementStarts() const { return CallsIn("measurement.jsonl", "start"); }
    int DependencyChecks() const { return CallsIn("analytics_events.jsonl", "check_dependencies"); }

    // The order of these members matters: the stack is built from the directory and the services,
    // and is destroyed before both.
    TempDir dir_;
    platform::LocalServices services_{time_};
    platform::LocalAnalyticsStack stack_{dir_.path().string(), time_,
                                         platform::LocalServiceThread::Mode::Stepped, services_};
};

TEST_F(SDKStartupTest, ServicesStartOneFrameApartAndTheSessionIsCountedLast) {
    GameObject::Create("SDKInitializer")->AddComponent<SDKInitializer>();
    // The defaults are there as soon as the initializer exists.
    EXPECT_EQ(RemoteConfigManager::GetLong("show_interstitial_ads_interval"), 60);

    Frames(1);  // first frame: the routine starts and waits
    EXPECT_EQ(MeasurementStarts(), 0);
    // From here each frame does one thing: the second starts measurement, the third checks
    // dependencies, the fourth counts the session. The zero and missing-key checks in between
    // prove that nothing runs a frame early.
    Frames(1);
    EXPECT_EQ(MeasurementStarts(), 1);
    EXPECT_EQ(DependencyChecks(), 0);
    Frames(1);
    EXPECT_EQ(DependencyChecks(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("session_id"));
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("session_id", -1), 0);

    Seconds(1);  // the dependency check answers; held-back properties go out
    auto properties = stack_.analytics().ReceivedUserProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].name, "session_id");
    EXPECT_EQ(properties[0].value, "ss0:dfi0:d0");

    Seconds(1);
    EXPECT_EQ(MeasurementStarts(), 1) << "the routine runs once";
    EXPECT_EQ(DependencyChecks(), 1);
}

// One whole launch of the game's start-up on the data directory `dataDir`, its clock starting at
// `start`: what the analytics service was told for "session_id".
std::string Launch(const std::string& dataDir, const LocalDateTime& start) {
    // Declared first so that it is destroyed last, after the engine and the services. Each launch
    // then begins with new managers, as a new process would.
    FreshManagers managers;
    engine::VirtualTimeSource time(start);
    engine::Engine running(time);
    // The database file is what links one launch to the next; everything else here is built anew.
    auto store = engine::SqliteKeyValueStore::Open(dataDir + "/prefs.db");
    engine::KeyValueStore* previous = PlayerPrefs::Installed();
    PlayerPrefs::Install(store.get());
    std::string sessionId;
    {
        platform::LocalServices services(time);
        running.AddSystem(&services);
        platform::LocalAnalyticsStack stack(dataDir, time,
                                            platform::LocalServiceThread::Mode::Stepped, services);
        GameObject::Create("SDKInitializer")->AddComponent<SDKInitializer>();
        // 120 frames make two seconds, enough for the four-frame routine and for the stepped
        // services to answer.
        for (int i = 0; i < 120; ++i) {
            time.Advance(1.0 / 60);
            running.Frame(1.0f / 60);
        }
        // The last value sent wins, and the result stays empty if the property was never sent.
        for (const auto& property : stack.analytics().ReceivedUserProperties()) {
            if (property.name == "session_id") sessionId = property.value;
        }
        // The services end with this block while the engine lives on, so they are taken out first.
        running.RemoveSystem(&services);
    }
    // The store is released on return, so the installed pointer must be put back before that.
    PlayerPrefs::Install(previous);
    return sessionId;
}

TEST(SDKInitializerLaunches, EachLaunchOnTheSameDataDirectoryCountsOneMoreSession) {
    TempDir dir;
    const LocalDateTime first{2026, 12, 23, 9, 0, 0, 0};
    EXPECT_EQ(Launch(dir.path().string(), first), "ss0:dfi0:d0");
    EXPECT_EQ(Launch(dir.path().string(), HoursAfter(first, 1)), "ss1:dfi0:d0");
    // These are the same times as the table's {1, 72} case, with the same result, but here the
    // counts travel through the file.
    EXPECT_EQ(Launch(dir.path().string(), HoursAfter(first, 72)), "ss2:dfi3:d1");
}

}  // namespace
