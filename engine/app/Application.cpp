/*
 * Forwards each static call to the current ApplicationState. state() chooses it afresh on every
 * call: the installed pointer if there is one, otherwise a shared headless fallback. Values set
 * through this class therefore live in the state that was current at the time and do not move to
 * the next one installed.
 */
#include "engine/app/Application.h"

#include <atomic>

namespace engine {
namespace {

// Answers until the app installs its own: headless, so a test of game code never spawns.
struct HeadlessFallback : ApplicationState {
    HeadlessFallback() { SetHeadless(true); }
};

// Atomic because service threads ask for reachability while the app installs its state.
std::atomic<ApplicationState*> gState{nullptr};

}  // namespace

ApplicationState* Application::Install(ApplicationState* state) {
    // The exchange hands back the previous pointer so a caller can reinstall it later. Its release
    // half pairs with the acquire in state(), so a thread that sees the new pointer also sees the
    // finished object behind it.
    return gState.exchange(state, std::memory_order_acq_rel);
}

ApplicationState& Application::state() {
    if (ApplicationState* s = gState.load(std::memory_order_acquire)) return *s;
    // Built on first need and kept until the program exits, so what it records, such as opened
    // addresses, carries over between uses.
    static HeadlessFallback fallback;
    return fallback;
}

std::string Application::version() {
    return state().version();
}
std::string Application::identifier() {
    return state().identifier();
}

bool Application::OpenURL(const std::string& url) {
    return state().OpenURL(url);
}
std::vector<std::string> Application::openedUrls() {
    return state().openedUrls();
}

void Application::Quit() {
    state().Quit();
}
bool Application::quitRequested() {
    return state().quitRequested();
}

int Application::targetFrameRate() {
    return state().targetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    state().SetTargetFrameRate(fps);
}
void Application::SetScreenNeverSleeps(bool never) {
    state().SetScreenNeverSleeps(never);
}
bool Application::screenNeverSleeps() {
    return state().screenNeverSleeps();
}

NetworkReachability Application::internetReachability() {
    return state().internetReachability();
}

void Application::SetReachabilityOverride(std::optional<bool> reachable) {
    state().SetReachabilityOverride(reachable);
}

void Application::Vibrate() {
    state().Vibrate();
}
int Application::vibrationCount() {
    return state().vibrationCount();
}

void Application::SetInBackground(bool background) {
    state().SetInBackground(background);
}
bool Application::isInBackground() {
    return state().isInBackground();
}
void Application::SetFocused(bool focused) {
    state().SetFocused(focused);
}
bool Application::isFocused() {
    return state().isFocused();
}

}  // namespace engine
