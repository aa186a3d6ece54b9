#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FirebaseEvent.h"
#include "analytics/FirebaseProperty.h"
#include "platform/analytics/AnalyticsConsent.h"
#include "platform/analytics/AnalyticsParameter.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/remoteconfig/RemoteConfigValue.h"

// The one door to the analytics and remote-configuration services (the installed
// platform::IAnalyticsService and platform::IRemoteConfigService). Events and user properties
// sent before the analytics service is ready are held back and sent, in order, once it is:
// every held-back event before any held-back property. The remote-configuration defaults are
// handed to the service once it is ready, followed by one fetch of remote values; typed reads
// answer from the local defaults until the hand-over and from the service afterwards.
//
// Game code calls everything on the main thread; LogFirebaseEvent may also come from an ad
// service's thread.
class FirebaseManager : public std::enable_shared_from_this<FirebaseManager> {
public:
    // The one instance, made on first use.
    static FirebaseManager& Instance();
    // Tests only: forgets the instance so that the next Instance() makes a fresh one. Answers
    // still under way for the old instance are dropped.
    static void ResetInstanceForTests();

    // Starts the analytics service; a second call does nothing once it is ready.
    void Initialize();
    // Adds the SDK's own defaults to the game's, keeps them, and hands them to the
    // remote-configuration service now or once the analytics service is ready.
    void InitializeFirebaseRemoteConfig(platform::RemoteConfigValues defaultValues);

    // Typed reads: the service's value after the hand-over; before it the local default
    // converted, or false, 0, 0.0 or nothing for a key without a default.
    bool GetRCBoolValue(const std::string& key);
    int64_t GetRCLongValue(const std::string& key);
    double GetRCDoubleValue(const std::string& key);
    std::optional<std::string> GetRCStringValue(const std::string& key);

    void LogFirebaseEvent(const std::string& eventName,
                          std::vector<platform::AnalyticsParameter> parameters);
    void SetFirebaseProperty(const std::string& name, const std::string& value);
    // Tells the analytics service what the user allowed. Before the service is ready the
    // latest setting is kept and handed over first once it is, so that the held-back events
    // are taken under the user's choice.
    void SetConsent(const platform::AnalyticsConsent& consent);

    bool IsInitialized() const;
    bool IsRemoteConfigFetched() const { return _isRemoteConfigFetched.load(); }
    bool IsRemoteConfigFetchError() const { return _isRemoteConfigFetchError.load(); }
    bool IsRemoteConfigReady() const { return _isRemoteConfigReady.load(); }

    // What is held back (tests, diagnostics).
    size_t QueuedEventCount() const;
    size_t QueuedPropertyCount() const;

    // The fetch keeps values this long before the service fetches again.
    static constexpr double kCacheExpirationSeconds = 10 * 60;

    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

private:
    FirebaseManager() = default;

    void OnDependenciesChecked(platform::DependencyStatus status);
    void HandOverRemoteConfigDefaults(platform::RemoteConfigValues defaults);
    void FetchRemoteConfig();
    void OnFetchFinished(bool completed);
    std::optional<platform::RemoteConfigValue> LocalDefault(const std::string& key) const;

    // Read without the lock once made; made, and owned by s_owner, under s_lockObj. Answers of
    // the services hold weak references, so a dropped instance is never called back.
    static std::atomic<FirebaseManager*> s_instance;
    static std::shared_ptr<FirebaseManager> s_owner;
    static std::mutex s_lockObj;

    // Guards _isInitialized, the queues and the defaults: an ad service's thread may send an
    // event while the main thread flushes.
    mutable std::mutex mutex_;
    bool _isInitialized = false;
    platform::RemoteConfigValues _defaultRemoteConfigValues;
    bool _pendingInitializeFirebaseRemoteConfig = false;
    std::deque<FirebaseEvent> queuedEvents;
    std::deque<FirebaseProperty> queuedProperties;
    std::optional<platform::AnalyticsConsent> pendingConsent_;

    // Set from the service's completion thread, read anywhere.
    std::atomic<bool> _isRemoteConfigReady{false};
    std::atomic<bool> _isRemoteConfigFetched{false};
    std::atomic<bool> _isRemoteConfigFetchError{false};
};
