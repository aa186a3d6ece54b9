#include "ads/AppOpenAdManager.h"

AppOpenAdManager& AppOpenAdManager::Instance() {
    static AppOpenAdManager manager;
    return manager;
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> onFinish) {
    // No app-open advert is ever loaded in this build: continue at once.
    if (onFinish) onFinish();
}
