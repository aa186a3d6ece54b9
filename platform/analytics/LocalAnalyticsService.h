#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/HistoryRing.h"
#include "platform/JsonLinesFile.h"
#include "platform/LocalServiceThread.h"
#include "platform/MainThreadQueue.h"
#include "platform/analytics/IAnalyticsService.h"

namespace platform {

class LocalServices;

// The local stand-in for the analytics and crash-reporting service. It answers the dependency
// check on its own thread after `dependencyCheckSeconds` with the status set at that moment, and
// keeps what it received: every call is appended, as received, to "analytics_events.jsonl" in
// the data directory (kFileName), one JSON object per line with "seq" (order of receipt), "t"
// (service clock, seconds) and "call":
//   {"call":"check_dependencies"}  {"call":"default_app"}
//   {"call":"crash_collection","enabled":true}
//   {"call":"set_consent","analytics_storage":"granted"|"denied","ad_storage":..,
//    "ad_user_data":..,"ad_personalization":..}
//   {"call":"log_event","name":N,"params":[{"name":P,"type":"string"|"int"|"double","value":V}]}
//   {"call":"set_user_property","name":N,"value":V}
// Events and user properties are also kept in memory for the driver and for tests.
class LocalAnalyticsService : public IAnalyticsService {
public:
    static constexpr const char* kFileName = "analytics_events.jsonl";

    struct Options {
        // What the dependency check reports (read when it completes).
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        // Seconds from the request to the dependency check's answer.
        double dependencyCheckSeconds = 0.5;
    };

    struct ReceivedEvent {
        int64_t seq = 0;  // order of receipt among everything this service received
        double t = 0.0;   // service clock when received, seconds
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    struct ReceivedUserProperty {
        int64_t seq = 0;
        double t = 0.0;
        std::string name;
        std::string value;
    };

    LocalAnalyticsService(const std::string& dataDir, const engine::TimeSource& time,
                          LocalServiceThread::Mode mode, Options options);
    LocalAnalyticsService(const std::string& dataDir, const engine::TimeSource& time,
                          LocalServiceThread::Mode mode)
        : LocalAnalyticsService(dataDir, time, mode, Options{}) {}
    ~LocalAnalyticsService() override;

    void CheckAndFixDependencies(DependencyCallback done) override;
    void InitializeDefaultApp() override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetCrashCollectionEnabled(bool enabled) override;
    void SetConsent(const AnalyticsConsent& consent) override;
    void RunOnMainThread(std::function<void()> work) override;

    // Settable at run time (tests, the driver); applies to checks that have not answered yet.
    void SetDependencyStatus(DependencyStatus status);
    void SetDependencyCheckSeconds(double seconds);

    std::vector<ReceivedEvent> ReceivedEvents() const;
    std::vector<ReceivedUserProperty> ReceivedUserProperties() const;
    bool defaultAppCreated() const;
    bool crashCollectionEnabled() const;
    // The last consent setting received this run; nothing before the first.
    std::optional<AnalyticsConsent> consent() const;

    // Attach to / detach from the system that steps the thread and drains the main-thread
    // queue.
    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }
    MainThreadQueue& mainThreadQueue() { return mainThread_; }

private:
    mutable std::mutex mutex_;
    Options options_;
    int64_t nextSeq_ = 1;
    engine::HistoryRing<ReceivedEvent> events_;
    engine::HistoryRing<ReceivedUserProperty> userProperties_;
    bool defaultApp_ = false;
    bool crashCollection_ = false;
    std::optional<AnalyticsConsent> consent_;
    JsonLinesFile file_;
    MainThreadQueue mainThread_;
    LocalServiceThread thread_;  // last: stopped first, before what its jobs use
};

}  // namespace platform
