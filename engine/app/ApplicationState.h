#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/ApplicationInfo.h"
#include "engine/app/NetworkReachability.h"

namespace engine {

// The application's services for one running app: version and identifier, opening web
// addresses, quitting, frame rate, screen sleep, reachability, vibration and background /
// foreground. The app creates one and installs it into the Application facade; the window
// installs its hooks (haptics, screen saver) into it.
//
// Main thread only, except internetReachability() and openedUrls(), which service threads may
// call.
class ApplicationState {
public:
    explicit ApplicationState(ApplicationInfo info = ApplicationInfo::FromBuild());

    const std::string& version() const { return info_.version; }
    const std::string& identifier() const { return info_.identifier; }

    // Headless runs spawn nothing: an accepted OpenURL is only recorded.
    void SetHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

    // Opens an http, https or mailto address in the user's browser or mail program
    // (xdg-open, started with an argument vector: no shell sees the address). Anything else is
    // refused with a logged error. Returns whether the address was accepted. Accepted addresses
    // are recorded in both modes.
    bool OpenURL(const std::string& url);
    std::vector<std::string> openedUrls() const;
    // Replaces how an accepted address is opened outside headless runs (tests). The default
    // spawns xdg-open; returns false when the program could not be started.
    using UrlOpener = std::function<bool(const std::string& url)>;
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Frames per second the window loop aims for when vsync is off; 0 or less means the
    // display's own rate.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Keeps the screen from dimming and locking. The window applies it through the hook; a hook
    // installed later is called at once with the current value.
    void SetScreenNeverSleeps(bool never);
    bool screenNeverSleeps() const { return screenNeverSleeps_; }
    void SetScreenNeverSleepsHook(std::function<void(bool)> hook);

    // LocalArea while some non-loopback interface is up and running with an IP address,
    // NotReachable otherwise; the override (the driver's "network" command) answers instead
    // while set. The probe runs at most every kReachabilityRefreshSeconds of real time; in a
    // headless run, whose real time is virtual and races ahead, also of the host's own clock,
    // so it asks the system no more often than the window does.
    NetworkReachability internetReachability();
    void SetReachabilityOverride(std::optional<bool> reachable);
    static constexpr double kReachabilityRefreshSeconds = 2.0;
    // Replaces the interface probe, the real-time source and the host's clock (tests). The
    // default time is the engine clock's real time while an engine runs, a monotonic clock
    // otherwise; the host's clock is a monotonic clock.
    void SetReachabilityProbe(std::function<bool()> probe);
    void SetRealtimeFunction(std::function<double()> realtime);
    void SetHostClockFunction(std::function<double()> host);

    // One short vibration: the haptics hook when the window installed one, otherwise a logged
    // "Vibrate" line. Counted either way.
    void Vibrate();
    int vibrationCount() const { return vibrationCount_; }
    void SetHapticsHook(std::function<void()> hook) { hapticsHook_ = std::move(hook); }

    // The app went to the background (true) or came back (false). On a change every active
    // component hears OnApplicationPause once.
    void SetInBackground(bool background);
    bool isInBackground() const { return inBackground_; }
    void SetFocused(bool focused) { focused_ = focused; }
    bool isFocused() const { return focused_; }

private:
    ApplicationInfo info_;
    bool headless_ = false;
    UrlOpener urlOpener_;
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    bool screenNeverSleeps_ = false;
    std::function<void(bool)> screenNeverSleepsHook_;
    std::function<void()> hapticsHook_;
    int vibrationCount_ = 0;
    bool inBackground_ = false;
    bool focused_ = true;

    mutable std::mutex mutex_;  // guards what service threads may touch (below)
    std::vector<std::string> openedUrls_;
    std::optional<bool> reachabilityOverride_;
    std::function<bool()> probe_;
    std::function<double()> realtime_;
    std::function<double()> hostClock_;
    std::optional<double> lastProbeTime_;
    double lastProbeHostTime_ = 0.0;  // the host's clock then (headless runs)
    bool lastProbeReachable_ = false;
};

}  // namespace engine
