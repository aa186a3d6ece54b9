#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsConsent.h"
#include "platform/analytics/AnalyticsParameter.h"
#include "platform/analytics/DependencyStatus.h"

namespace platform {

// The analytics and crash-reporting service as the game sees it. Calls may come from any
// thread. Asynchronous answers arrive on a thread of the service's own; RunOnMainThread brings
// a continuation back to the main thread.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    using DependencyCallback = std::function<void(DependencyStatus status)>;

    // Checks, and where it can fixes, what the service needs on the device. `done` runs later
    // on the service's thread.
    virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
    // Obtains the service's default application object, which brings the service up. Only
    // after an Available dependency check.
    virtual void InitializeDefaultApp() = 0;

    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    // The crash-reporting service's collection switch.
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    // What the user allowed; the service applies it to everything it receives from then on.
    virtual void SetConsent(const AnalyticsConsent& consent) = 0;

    // The service's main-thread continuation facility: `work` runs on the main thread in a
    // later frame, after work posted before it.
    virtual void RunOnMainThread(std::function<void()> work) = 0;
};

}  // namespace platform
