/*
 * Implements the application's services on the host system: opening addresses, judging network
 * reachability, and passing on screen, vibration and background changes. An address goes through
 * WhyRefused, is recorded, and then is either logged in headless mode or given to the opener.
 * Reachability comes from an override or from a cached probe whose age is measured by replaceable
 * clocks. mutex_ guards the recorded addresses and the probe's settings and cache.
 */
#include "engine/app/ApplicationState.h"

#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; posix_spawnp needs it to give the child our
// environment.
extern char** environ;

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 2048;

// The address as it can be shown in one log line: control characters escaped, long ones cut.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        // Unsigned bytes make UTF-8 bytes land above 0x7f and be escaped. A newline becomes \x0a,
        // its two hex digits taken from the high and low four bits, so it cannot split the log
        // line.
        if (c < 0x20 || c >= 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

// Empty when the address may be opened, otherwise why not.
std::string WhyRefused(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrlLength) return "the address is longer than 2048 characters";
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f)
            return "the address holds a space, a control or a non-ASCII character";
    }
    size_t colon = url.find(':');
    // Without a colon the scheme stays empty and falls through to the last refusal.
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view rest = colon == std::string_view::npos ? "" : url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() < 3 || rest[2] == '/' || rest[2] == '?' ||
            rest[2] == '#')
            return "a web address needs a host";
        return {};
    }
    if (scheme == "mailto") return rest.empty() ? "a mail address is missing" : "";
    return "only http, https and mailto addresses are opened";
}

// Starts xdg-open with the address as its one argument; no shell is involved, so nothing in
// the address is interpreted. The child gets no stdin, and its output goes to our standard
// error (standard output is the driver's answer channel).
bool SpawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File descriptor 0 becomes /dev/null, and 1 becomes a copy of 2.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // the save database stays ours
#endif
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A blocked signal mask and ignored signals survive exec, so the child is given an empty mask
    // and the default SIGPIPE action whatever our process uses.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code instead of setting errno, hence strerror(rc) below.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error(std::string("Application.OpenURL: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the child so it does not linger as a zombie; xdg-open may wait for the browser.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again. The exit status is dropped: the
        // caller's true means only that the process was started.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// Tells whether a running, non-loopback interface has an IP address, not whether a remote host
// answers. A failed query counts as no network.
bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        bool usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // getifaddrs may list an interface with a null address, so the pointer is tested before
        // the family.
        bool hasIp = i->ifa_addr &&
                     (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        up = usable && hasIp;
    }
    freeifaddrs(list);
    return up;
}

double HostSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The engine's clock and the host's have different starting points, so the value can jump, even
// backwards, when an engine appears.
double DefaultRealtime() {
    if (Engine* engine = Engine::TryGet()) return engine->clock().realtimeSinceStartup();
    return HostSeconds();
}

}  // namespace

ApplicationState::ApplicationState(ApplicationInfo info)
    : info_(std::move(info)),
      urlOpener_(SpawnXdgOpen),
      probe_(AnyInterfaceUp),
      realtime_(DefaultRealtime),
      hostClock_(HostSeconds) {}

bool ApplicationState::OpenURL(const std::string& url) {
    if (std::string why = WhyRefused(url); !why.empty()) {
        Log::Error("Application.OpenURL refused \"" + Printable(url) + "\": " + why);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        // Recorded before the opener runs, so the list also holds headless requests and ones that
        // failed to start. The lock ends with this block and is not held during the launch.
        openedUrls_.push_back(url);
    }
    if (headless_) {
        Log::Info("Application.OpenURL " + url + " (headless: not opened)");
        return true;
    }
    return urlOpener_ ? urlOpener_(url) : false;
}

std::vector<std::string> ApplicationState::openedUrls() const {
    std::lock_guard lock(mutex_);
    return openedUrls_;
}

void ApplicationState::SetScreenNeverSleeps(bool never) {
    screenNeverSleeps_ = never;
    if (screenNeverSleepsHook_) screenNeverSleepsHook_(never);
}

void ApplicationState::SetScreenNeverSleepsHook(std::function<void(bool)> hook) {
    screenNeverSleepsHook_ = std::move(hook);
    // A hook installed late is told the current setting at once, so the order of the two setters
    // does not matter.
    if (screenNeverSleepsHook_) screenNeverSleepsHook_(screenNeverSleeps_);
}

// The lock is held during the probe, so other threads wait for its result instead of each starting
// their own.
NetworkReachability ApplicationState::internetReachability() {
    std::lock_guard lock(mutex_);
    bool reachable = false;
    if (reachabilityOverride_) {
        reachable = *reachabilityOverride_;
    } else {
        double now = realtime_();
        // A clock that went back (the engine started after the first probe) also refreshes.
        bool stale = !lastProbeTime_ || now - *lastProbeTime_ >= kReachabilityRefreshSeconds ||
                     now < *lastProbeTime_;
        double host = headless_ ? hostClock_() : 0.0;
        // In headless mode the host clock must agree that the answer is old. If the realtime
        // function leaps a whole refresh period while the host clock barely moves, the cached
        // answer stays.
        if (stale && lastProbeTime_ && headless_) {
            stale = host - lastProbeHostTime_ >= kReachabilityRefreshSeconds ||
                    host < lastProbeHostTime_;
        }
        if (stale) {
            lastProbeReachable_ = probe_();
            lastProbeTime_ = now;
            lastProbeHostTime_ = host;
        }
        reachable = lastProbeReachable_;
    }
    // Any connection is reported as local area; the probe yields only yes or no.
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                     : NetworkReachability::NotReachable;
}

// Passing nullopt lifts the override, and the next query probes afresh.
void ApplicationState::SetReachabilityOverride(std::optional<bool> reachable) {
    std::lock_guard lock(mutex_);
    reachabilityOverride_ = reachable;
    lastProbeTime_.reset();  // what the probe said before the override is old news
}

void ApplicationState::SetReachabilityProbe(std::function<bool()> probe) {
    std::lock_guard lock(mutex_);
    // An empty function restores the built-in probe. The cached answer came from the old one, so
    // it is dropped.
    probe_ = probe ? std::move(probe) : std::function<bool()>(AnyInterfaceUp);
    lastProbeTime_.reset();
}

void ApplicationState::SetRealtimeFunction(std::function<double()> realtime) {
    std::lock_guard lock(mutex_);
    realtime_ = realtime ? std::move(realtime) : std::function<double()>(DefaultRealtime);
    // The stored time was read from the old clock and cannot be compared with the new one.
    lastProbeTime_.reset();
}

void ApplicationState::SetHostClockFunction(std::function<double()> host) {
    std::lock_guard lock(mutex_);
    hostClock_ = host ? std::move(host) : std::function<double()>(HostSeconds);
    // Clearing the probe time is enough: without it the next query counts as stale and skips the
    // host clock comparison.
    lastProbeTime_.reset();
}

void ApplicationState::Vibrate() {
    // Counted whether or not a haptics hook is set.
    ++vibrationCount_;
    if (hapticsHook_) {
        hapticsHook_();
    } else {
        Log::Info("Vibrate");
    }
}

void ApplicationState::SetInBackground(bool background) {
    // Repeating the current value sends nothing, so the engine hears one pause or resume for each
    // real change.
    if (background == inBackground_) return;
    // Stored before the engine is told, so a pause handler that reads the flag finds the new
    // value. With no engine running, only the flag changes.
    inBackground_ = background;
    if (Engine* engine = Engine::TryGet()) engine->SendApplicationPause(background);
}

}  // namespace engine
