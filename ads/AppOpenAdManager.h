#pragma once

#include <functional>

// App-open adverts at start-up and on return from the background.
class AppOpenAdManager {
public:
    static AppOpenAdManager& Instance();
    // Shows an app-open advert when one is ready; the finish action runs exactly once, at once
    // when nothing is shown.
    void ShowAdIfAvailable(std::function<void()> onFinish);
};
