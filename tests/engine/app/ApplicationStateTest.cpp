/*
 * Exercises the application state with its links to the host replaced by injected functions: the
 * address opener, the network probe, the clocks, and the vibration and screen hooks. The fakes
 * count or record their calls, so a test can check both the answer and whether the host was asked
 * at all. Two tests go to the real system instead, one running a script in place of xdg-open and
 * one reading the machine's network interfaces. Tests create their own state, but the log history
 * and the installed state are shared by the process and have to be cleared or put back.
 */
#include "engine/app/ApplicationState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "tests/engine/app/ScopedEnv.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using engine::ApplicationState;
using engine::NetworkReachability;
using testing_support::TempDir;

namespace {

int ErrorCount() {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::History())
        n += line.level == engine::LogLevel::Error ? 1 : 0;
    return n;
}

// The scheme is matched without regard to case, and the address is passed on exactly as written,
// capitals included.
const char* const kAccepted[] = {
    "https://plumora.example/privacy",
    "http://plumora.example",
    "HTTPS://PLUMORA.EXAMPLE/terms?lang=en#top",
    "https://plumora.example/a;b",  // a semicolon inside an address is only a character
    "mailto:support@plumora.example?subject=Hi",
};
// These cover other schemes, a space or line break inside the address, a missing host or
// recipient, an empty string and bytes outside ASCII. A leading dash is refused too, since a
// command could take it for an option.
const char* const kRefused[] = {
    "file:///etc/passwd",
    "https://plumora.example; rm -rf ~",
    "; rm -rf /",
    "$(reboot)",
    "https://plumora.example/\nsecond line",
    "javascript:alert(1)",
    "market://details?id=com.plumora.game",
    "-https://plumora.example",
    "https:///no-host",
    "https:",
    "mailto:",
    "",
    "https://plumora.example/\xc3\xa9",
};

TEST(ApplicationStateTest, OpenUrlPassesOnlyWebAndMailAddressesToTheOpener) {
    ApplicationState app;
    std::vector<std::string> opened;
    // Records what gets through, so an address that is refused must leave this list untouched.
    app.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::Log::ClearHistory();
    for (const char* url : kRefused)
        EXPECT_FALSE(app.OpenURL(url)) << url;
    EXPECT_EQ(ErrorCount(), static_cast<int>(std::size(kRefused))) << "one error per refusal";
    EXPECT_TRUE(opened.empty());

    for (const char* url : kAccepted)
        EXPECT_TRUE(app.OpenURL(url)) << url;
    // Compares order and exact text, so an opener that received a tidied-up address would fail
    // here.
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(kAccepted), std::end(kAccepted)));
    EXPECT_EQ(app.openedUrls(), opened);
}

TEST(ApplicationStateTest, HeadlessOpenUrlRecordsAndNeverSpawns) {
    ApplicationState app;
    app.SetHeadless(true);
    int spawned = 0;
    // Counts a call and reports success in one expression, so the count stays 0 only if the opener
    // is never reached.
    app.SetUrlOpener([&](const std::string&) { return ++spawned > 0; });
    EXPECT_TRUE(app.OpenURL("https://plumora.example/privacy"));
    // Addresses are still checked in headless mode, and a refused one is not recorded.
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(app.openedUrls(), std::vector<std::string>{"https://plumora.example/privacy"});
}

// The real opener, with a stand-in xdg-open first on PATH that writes down its arguments.
TEST(ApplicationStateTest, OpenerHandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
    TempDir tmp;
    const std::string out = tmp.File("args");
    {
        std::ofstream script(tmp.File("xdg-open"));
        // The script writes the argument count and the first argument to a temporary name and then
        // renames it. A rename within one directory is atomic, so the polling loop cannot read a
        // half-written file.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out << ".tmp' && mv '" << out
               << ".tmp' '" << out << "'\n";
    }
    // Without the execute bit the lookup along PATH would pass over the script.
    chmod(tmp.File("xdg-open").c_str(), 0700);
    // The script's directory goes first so that it is found before an installed xdg-open. The rest
    // of PATH stays because the script itself needs mv. An unset PATH gives a null pointer, which
    // must not be added to a string.
    std::string path = tmp.path().string() + ":" + (getenv("PATH") ? getenv("PATH") : "");
    ScopedEnv env("PATH", path.c_str());

    ApplicationState app;
    // A shell would run the parts in $() and backticks and would cut the line at the ampersand, so
    // receiving the text unchanged shows that none took part. ${IFS} stands in for a space, since
    // a real one would be refused.
    const std::string url = "https://plumora.example/$(touch${IFS}pwned)&x=`id`";
    ASSERT_TRUE(app.OpenURL(url));
    // Stays empty until the renamed file appears. The loop then stops early, or gives up after 500
    // waits of 10 ms, about five seconds.
    std::string seen;
    // The child runs on its own; give it a few seconds.
    for (int i = 0; i < 500 && seen.empty(); ++i) {
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        seen = text.str();
        if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("pwned")));
}

TEST(ApplicationStateTest, FacadeWithoutAnInstalledStateIsHeadless) {
    // Install returns the state that was there before, which the last line puts back for the tests
    // that follow.
    ApplicationState* previous = engine::Application::Install(nullptr);
    EXPECT_TRUE(engine::Application::state().headless());
    EXPECT_EQ(engine::Application::identifier(), "com.plumora.game");
    EXPECT_EQ(engine::Application::version(), PLUMORA_VERSION);
    // The real interface probe runs: the answer is what the host's interfaces say, read here
    // independently (a usable interface is up, running, not the loopback, with an address).
    bool hostUp = false;
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        const bool usable = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) &&
                            !(i->ifa_flags & IFF_LOOPBACK);
        // An interface can be listed without an address, so the pointer is tested before the
        // family is read.
        const bool addressed = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET ||
                                               i->ifa_addr->sa_family == AF_INET6);
        hostUp = hostUp || (usable && addressed);
    }
    // The list is allocated by getifaddrs and belongs to the caller, and the entries must not be
    // read after this.
    freeifaddrs(interfaces);
    EXPECT_EQ(engine::Application::internetReachability(),
              hostUp ? NetworkReachability::ReachableViaLocalAreaNetwork
                     : NetworkReachability::NotReachable);
    engine::Application::Install(previous);
}

TEST(ApplicationStateTest, ReachabilityIsCachedForTwoSecondsAndOverridable) {
    ApplicationState app;
    double now = 0;
    int probes = 0;
    bool up = true;
    app.SetRealtimeFunction([&] { return now; });
    app.SetReachabilityProbe([&] {
        ++probes;
        return up;
    });
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    up = false;
    // The first answer was taken at 0 and is 1.9 seconds old, so it is repeated although the probe
    // would now say otherwise.
    now = 1.9;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(probes, 1);
    // The limit is inclusive: at exactly 2.0 seconds the answer is renewed.
    now = 2.0;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(probes, 2);

    app.SetReachabilityOverride(true);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // The override wins over both a probe that would say yes and a cached answer 98 seconds old.
    app.SetReachabilityOverride(false);
    up = true;
    now = 100;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(probes, 2) << "an override answers without probing";

    // Clearing the override brings the probe back. The last one ran at 2.0 and the time is now
    // 100, so a third is due.
    app.SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(probes, 3);
}

// A headless run's real time is virtual: many seconds of it pass in a moment of the host's.
TEST(ApplicationStateTest, HeadlessReachabilityProbesAtMostEveryTwoSecondsOfTheHostsClock) {
    ApplicationState app;
    app.SetHeadless(true);
    // The two clocks start at different values, so only the time passed on each can matter, not
    // its reading.
    double now = 0, host = 50;
    int probes = 0;
    bool up = true;
    app.SetRealtimeFunction([&] { return now; });
    app.SetHostClockFunction([&] { return host; });
    app.SetReachabilityProbe([&] {
        ++probes;
        return up;
    });
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(probes, 1);
    up = false;
    now = 30;
    host = 50.5;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(probes, 1) << "thirty virtual seconds in half a second of the host's";
    // Both clocks are now at least two seconds past the first probe, 30 on the virtual one and
    // exactly 2.0 on the host's.
    host = 52.0;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(probes, 2);
    // Both clocks have to have moved on: the host's alone does not refresh either.
    up = true;
    // The last probe was at virtual 30 and host 52, so the host has moved 8 seconds but virtual
    // time only 1, and the old answer stays.
    now = 31;
    host = 60;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(probes, 2);
    // A host clock that went back refreshes, as the engine's does.
    now = 40;
    host = 10;
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(probes, 3);
}

TEST(ApplicationStateTest, VibrateUsesTheHapticsHookOrLogs) {
    ApplicationState app;
    engine::Log::ClearHistory();
    // With no hook installed the request ends up as a single log line.
    app.Vibrate();
    ASSERT_EQ(engine::Log::History().size(), 1u);
    EXPECT_EQ(engine::Log::History()[0].text, "Vibrate");

    int pulses = 0;
    app.SetHapticsHook([&] { ++pulses; });
    app.Vibrate();
    EXPECT_EQ(pulses, 1);
    // Both calls count, the one that was only logged and the one that reached the hook.
    EXPECT_EQ(app.vibrationCount(), 2);
}

TEST(ApplicationStateTest, ScreenSleepHookGetsTheCurrentValueWhenInstalled) {
    ApplicationState app;
    app.SetScreenNeverSleeps(true);
    std::vector<bool> applied;
    // Installing the hook calls it at once with the value already set. Without that, a setting
    // made before the window existed would never be applied.
    app.SetScreenNeverSleepsHook([&](bool never) { applied.push_back(never); });
    app.SetScreenNeverSleeps(false);
    EXPECT_EQ(applied, (std::vector<bool>{true, false}));
}

// Keeps the values in the order received, so repeated or missing notifications show up in the
// list.
class PauseRecorder : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

using ApplicationPauseTest = testing_support::EngineFixture;

TEST_F(ApplicationPauseTest, EachChangeReachesActiveComponentsOnce) {
    ApplicationState app;
    auto* active = engine::GameObject::Create("active")->AddComponent<PauseRecorder>();
    engine::GameObject* hidden = engine::GameObject::Create("hidden");
    auto* inactive = hidden->AddComponent<PauseRecorder>();
    hidden->SetActive(false);
    Frames(1);

    app.SetInBackground(true);
    // Repeating the same value is not a change, so the four calls give just one pause and one
    // resume.
    app.SetInBackground(true);
    EXPECT_TRUE(app.isInBackground());
    app.SetInBackground(false);
    app.SetInBackground(false);
    EXPECT_EQ(active->calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(inactive->calls.empty());
}

}  // namespace
