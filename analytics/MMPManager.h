#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

// Start-up of the measurement partner (the installed platform::IMeasurementService) and plain
// named events to it.
class MMPManager {
public:
    // The one instance, made on first use.
    static MMPManager& Instance();
    // Tests only: the next Instance() makes a fresh one.
    static void ResetInstanceForTests();

    // Starts the partner: library, purchase connector, tracking, ad-revenue module.
    void Initialize();
    // A named event with no values.
    void LogEvent(const std::string& eventName);

    // The dev key from the app settings ("" when the settings have none).
    std::string AppsFlyerDevKey() const;
    // The application's package identifier.
    std::string AppsFlyerAppId() const;

    MMPManager(const MMPManager&) = delete;
    MMPManager& operator=(const MMPManager&) = delete;

private:
    MMPManager() = default;

    // Read without the lock once made; made, and owned by s_owner, under s_lockObj.
    static std::atomic<MMPManager*> s_instance;
    static std::unique_ptr<MMPManager> s_owner;
    static std::mutex s_lockObj;
};
