#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/ApplicationState.h"
#include "engine/app/NetworkReachability.h"

namespace engine {

// What game code calls for the application's services: a facade over the ApplicationState the
// app installed (see there for each call). Until one is installed a built-in headless state
// answers, so game code can be tested without set-up and nothing is ever spawned from a test.
class Application {
public:
    Application() = delete;

    // The state stays owned by the caller and must outlive its installation; nullptr goes back
    // to the built-in headless state. Returns the state installed before.
    static ApplicationState* Install(ApplicationState* state);
    static ApplicationState& state();

    static std::string version();
    static std::string identifier();

    static bool OpenURL(const std::string& url);
    static std::vector<std::string> openedUrls();

    static void Quit();
    static bool quitRequested();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void SetScreenNeverSleeps(bool never);
    static bool screenNeverSleeps();

    static NetworkReachability internetReachability();
    static void SetReachabilityOverride(std::optional<bool> reachable);

    static void Vibrate();
    static int vibrationCount();

    static void SetInBackground(bool background);
    static bool isInBackground();
    static void SetFocused(bool focused);
    static bool isFocused();
};

}  // namespace engine
