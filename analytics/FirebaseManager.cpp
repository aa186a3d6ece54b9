/*
 * Holds analytics traffic until the dependency check succeeds, then flushes it under one lock in
 * the order defaults, consent, events, properties. Remote configuration follows its own chain:
 * defaults are handed over, one fetch is started, and a successful fetch is activated, each step
 * begun by the completion of the one before. Completions carry weak references, and those of the
 * dependency check, the fetch and the activation move to the main thread before touching the
 * manager. Typed reads choose between the service and the local table by a single atomic flag.
 */
#include "analytics/FirebaseManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/analytics/IAnalyticsService.h"
#include "platform/remoteconfig/IRemoteConfigService.h"
#include "tools/Debug.h"

using platform::IAnalyticsService;
using platform::InstalledService;
using platform::IRemoteConfigService;
using platform::RemoteConfigValue;

namespace {

// Looked up at each use and null when no service is installed, so callers test the result.
IAnalyticsService* Analytics() {
    return InstalledService<IAnalyticsService>::Get();
}
IRemoteConfigService* RemoteConfig() {
    return InstalledService<IRemoteConfigService>::Get();
}

// The default-value conversions of the local table, used until the defaults are handed over.
// Text that does not read as the type asked for is the caller's error: logged, then the zero
// value.
void LogUnreadable(const std::string& key, const char* type) {
    engine::Log::Error("Remote config default \"" + key + "\" cannot be read as " + type);
}

// Numbers are true unless zero. Text is compared without regard to case, so "TRUE" is true, while
// the text "1" is logged as unreadable and gives false.
bool DefaultToBool(const std::string& key, const RemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int64_t* i = std::get_if<int64_t>(&value)) return *i != 0;
    if (const double* d = std::get_if<double>(&value)) return *d != 0.0;
    std::string text = std::get<std::string>(value);
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text != "false") LogUnreadable(key, "a boolean");
    return false;
}

int64_t DefaultToLong(const std::string& key, const RemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const int64_t* i = std::get_if<int64_t>(&value)) return *i;
    if (const double* d = std::get_if<double>(&value)) {
        // The bound lies just under the int64_t limit of about 9.22e18, beyond which llrint has no
        // defined result; NaN and infinities are refused too. Rounding follows the current mode,
        // by default to nearest with ties to even: 2.5 gives 2 and 3.5 gives 4.
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return std::llrint(*d);
        LogUnreadable(key, "a 64-bit integer");
        return 0;
    }
    const std::string& text = std::get<std::string>(value);
    int64_t out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12abc" parses as 12 but stops early and is refused. Empty
    // text, a leading plus sign and an overflowing number fail as well.
    if (ec == std::errc() && end == text.data() + text.size()) return out;
    LogUnreadable(key, "a 64-bit integer");
    return 0;
}

double DefaultToDouble(const std::string& key, const RemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (const int64_t* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&value)) return *d;
    const std::string& text = std::get<std::string>(value);
    double out = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every device.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return out;
    LogUnreadable(key, "a number");
    return 0.0;
}

// "12/23/2026 9:05:07 PM".
std::string FetchTimeText(const engine::LocalDateTime& time) {
    char date[32];
    std::snprintf(date, sizeof date, "%d/%d/%d ", time.month, time.day, time.year);
    return date + Debug::TwelveHourTime(time, false);
}

}  // namespace

std::atomic<FirebaseManager*> FirebaseManager::s_instance{nullptr};
std::shared_ptr<FirebaseManager> FirebaseManager::s_owner;
std::mutex FirebaseManager::s_lockObj;

// Double-checked creation: the acquire load pairs with the release store, so a thread that sees
// the pointer also sees the finished object. The second look under the lock keeps two first
// callers from making two instances.
FirebaseManager& FirebaseManager::Instance() {
    FirebaseManager* instance = s_instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard lock(s_lockObj);
    instance = s_instance.load(std::memory_order_relaxed);
    if (!instance) {
        // The constructor is private, which rules out make_shared; a shared_ptr must own the
        // object, or weak_from_this would give empty references.
        s_owner.reset(new FirebaseManager());
        instance = s_owner.get();
        s_instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void FirebaseManager::ResetInstanceForTests() {
    std::lock_guard lock(s_lockObj);
    // Cleared before the owner lets go, so a new Instance() call waits for the lock instead of
    // picking up the dying object. References obtained earlier must not be used after this.
    s_instance.store(nullptr, std::memory_order_release);
    s_owner.reset();
}

void FirebaseManager::Initialize() {
    // This becomes true only after the dependency check has succeeded, so a call made while a
    // check is under way starts another one.
    if (IsInitialized()) return;
    IAnalyticsService* analytics = Analytics();
    if (!analytics) {
        engine::Log::Error("No analytics service is installed; events stay held back");
        return;
    }
    analytics->SetCrashCollectionEnabled(true);
    std::weak_ptr<FirebaseManager> weak = weak_from_this();
    // The raw service pointer is captured, so the service has to outlive the check. The answer is
    // passed to the main thread, where the manager may already be gone.
    analytics->CheckAndFixDependencies([weak, analytics](platform::DependencyStatus status) {
        analytics->RunOnMainThread([weak, status] {
            if (auto self = weak.lock()) self->OnDependenciesChecked(status);
        });
    });
}

void FirebaseManager::OnDependenciesChecked(platform::DependencyStatus status) {
    // On failure the flag stays false and everything remains queued, so a later Initialize can try
    // again.
    if (status != platform::DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           platform::DependencyStatusName(status));
        return;
    }
    IAnalyticsService* analytics = Analytics();
    if (!analytics) return;
    analytics->InitializeDefaultApp();
    // Everything below happens under the lock, so that an event an ad service's thread sends
    // meanwhile waits and then goes straight through, after the held-back ones.
    std::lock_guard lock(mutex_);
    // Two overlapping checks can both succeed; the second must not run the flush again.
    if (_isInitialized) return;
    _isInitialized = true;
    if (_pendingInitializeFirebaseRemoteConfig) {
        _pendingInitializeFirebaseRemoteConfig = false;
        HandOverRemoteConfigDefaults(_defaultRemoteConfigValues);
    }
    if (pendingConsent_) {
        // Comes before the queues are emptied, so that the held-back events are sent under this
        // consent.
        analytics->SetConsent(*pendingConsent_);
        pendingConsent_.reset();
    }
    while (!queuedEvents.empty()) {
        // The reference points into the queue, so the entry may be popped only after it has been
        // sent.
        const FirebaseEvent& event = queuedEvents.front();
        analytics->LogEvent(event.EventName, event.Parameters);
        queuedEvents.pop_front();
    }
    while (!queuedProperties.empty()) {
        const FirebaseProperty& property = queuedProperties.front();
        analytics->SetUserProperty(property.Name, property.Value);
        queuedProperties.pop_front();
    }
}

void FirebaseManager::InitializeFirebaseRemoteConfig(platform::RemoteConfigValues defaultValues) {
    // These assignments overwrite equal keys from the game: a "collapsible_banner_interval" of 60
    // passed in becomes 120.
    defaultValues["collapsible_banner_enabled"] = true;
    defaultValues["collapsible_banner_fallback_enabled"] = true;
    defaultValues["mrec_enabled"] = true;
    defaultValues["collapsible_banner_interval"] = int64_t{120};
    defaultValues["zarvo_latest_version"] = engine::Application::version();
    std::lock_guard lock(mutex_);
    _defaultRemoteConfigValues = defaultValues;
    // Flag and hand-over are decided under the lock that OnDependenciesChecked also takes, so the
    // defaults are handed over either here or there and are not missed in between. Before
    // readiness, a repeated call replaces the table and only the latest one is handed over.
    if (_isInitialized) {
        HandOverRemoteConfigDefaults(std::move(defaultValues));
    } else {
        _pendingInitializeFirebaseRemoteConfig = true;
    }
}

// Called with mutex_ held, so it must not lock it again: std::mutex is not recursive. The
// completion takes no lock either, which allows the service to run it at once inside SetDefaults.
void FirebaseManager::HandOverRemoteConfigDefaults(platform::RemoteConfigValues defaults) {
    IRemoteConfigService* remote = RemoteConfig();
    // Without a service the ready flag stays false, which is what keeps the typed reads on the
    // local table.
    if (!remote) {
        engine::Log::Error("No remote-configuration service is installed; reads keep the defaults");
        return;
    }
    std::weak_ptr<FirebaseManager> weak = weak_from_this();
    // Runs where the service completes it, not on the main thread: it only marks the defaults
    // as handed over (whatever the outcome) and starts the one fetch.
    remote->SetDefaults(std::move(defaults), [weak](IRemoteConfigService::TaskResult) {
        auto self = weak.lock();
        if (!self) return;
        self->_isRemoteConfigReady.store(true);
        self->FetchRemoteConfig();
    });
}

void FirebaseManager::FetchRemoteConfig() {
    IRemoteConfigService* remote = RemoteConfig();
    if (!remote) return;
    std::weak_ptr<FirebaseManager> weak = weak_from_this();
    remote->Fetch(kCacheExpirationSeconds, [weak](IRemoteConfigService::TaskResult result) {
        IAnalyticsService* analytics = Analytics();
        if (!analytics) return;
        analytics->RunOnMainThread([weak, result] {
            if (auto self = weak.lock()) self->OnFetchFinished(result.completed);
        });
    });
}

// Ends in one of two flags. A completed fetch with status Success goes on to activation and sets
// the fetched flag; a completed fetch with another status sets the error flag without a log line,
// and an unfinished one logs and sets it.
void FirebaseManager::OnFetchFinished(bool completed) {
    IRemoteConfigService* remote = RemoteConfig();
    if (!remote) return;
    if (completed) {
        const IRemoteConfigService::FetchInfo info = remote->GetFetchInfo();
        if (info.lastFetchStatus == IRemoteConfigService::LastFetchStatus::Success) {
            std::weak_ptr<FirebaseManager> weak = weak_from_this();
            // The activation's own result is ignored: the fetched flag is set whatever it says,
            // but only once activation has answered.
            remote->Activate([weak, info](bool) {
                IAnalyticsService* analytics = Analytics();
                if (!analytics) return;
                analytics->RunOnMainThread([weak, info] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->_isRemoteConfigFetched.store(true);
                    Debug::Log("Remote data loaded and ready for use. Last fetch time " +
                               FetchTimeText(info.fetchTime) + ".");
                });
            });
            return;
        }
    } else {
        Debug::LogError("Firebase Remote Config Retrieval hasn't finished.");
    }
    _isRemoteConfigFetchError.store(true);
}

// Returns a copy, so the caller converts and logs after the lock is released, and a replaced table
// cannot pull the value away.
std::optional<RemoteConfigValue> FirebaseManager::LocalDefault(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = _defaultRemoteConfigValues.find(key);
    if (it == _defaultRemoteConfigValues.end()) return std::nullopt;
    return it->second;
}

// The four typed reads share this pattern: once ready, ask the service; if it is not ready or no
// longer installed, convert the local default.
bool FirebaseManager::GetRCBoolValue(const std::string& key) {
    if (_isRemoteConfigReady.load()) {
        if (IRemoteConfigService* remote = RemoteConfig()) return remote->GetBool(key);
    }
    std::optional<RemoteConfigValue> value = LocalDefault(key);
    return value ? DefaultToBool(key, *value) : false;
}

int64_t FirebaseManager::GetRCLongValue(const std::string& key) {
    if (_isRemoteConfigReady.load()) {
        if (IRemoteConfigService* remote = RemoteConfig()) return remote->GetLong(key);
    }
    std::optional<RemoteConfigValue> value = LocalDefault(key);
    return value ? DefaultToLong(key, *value) : 0;
}

double FirebaseManager::GetRCDoubleValue(const std::string& key) {
    if (_isRemoteConfigReady.load()) {
        if (IRemoteConfigService* remote = RemoteConfig()) return remote->GetDouble(key);
    }
    std::optional<RemoteConfigValue> value = LocalDefault(key);
    return value ? DefaultToDouble(key, *value) : 0.0;
}

std::optional<std::string> FirebaseManager::GetRCStringValue(const std::string& key) {
    if (_isRemoteConfigReady.load()) {
        if (IRemoteConfigService* remote = RemoteConfig()) return remote->GetString(key);
    }
    std::optional<RemoteConfigValue> value = LocalDefault(key);
    if (!value) return std::nullopt;
    // Unlike the other reads, this one converts nothing: a default stored as the integer 120 is
    // logged and gives no value, whereas a text "120" can be read as a number. A missing key also
    // gives no value, but silently.
    if (const std::string* text = std::get_if<std::string>(&*value)) return *text;
    LogUnreadable(key, "text");
    return std::nullopt;
}

void FirebaseManager::LogFirebaseEvent(const std::string& eventName,
                                       std::vector<platform::AnalyticsParameter> parameters) {
    // Held through the send as well, so a new event cannot overtake the queue being flushed. The
    // service must therefore not call back into this manager from within LogEvent.
    std::lock_guard lock(mutex_);
    if (!_isInitialized) {
        queuedEvents.emplace_back(eventName, std::move(parameters));
        return;
    }
    if (IAnalyticsService* analytics = Analytics()) analytics->LogEvent(eventName, parameters);
}

void FirebaseManager::SetFirebaseProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!_isInitialized) {
        // Kept in call order, so when one name is set twice the later value is also sent last.
        queuedProperties.emplace_back(name, value);
        return;
    }
    if (IAnalyticsService* analytics = Analytics()) analytics->SetUserProperty(name, value);
}

void FirebaseManager::SetConsent(const platform::AnalyticsConsent& consent) {
    std::lock_guard lock(mutex_);
    if (!_isInitialized) {
        // Overwrites an earlier setting instead of queuing it, since only the latest choice
        // matters.
        pendingConsent_ = consent;
        return;
    }
    if (IAnalyticsService* analytics = Analytics()) analytics->SetConsent(consent);
}

bool FirebaseManager::IsInitialized() const {
    // Takes the lock itself, so code that already holds mutex_ must read _isInitialized directly.
    std::lock_guard lock(mutex_);
    return _isInitialized;
}

size_t FirebaseManager::QueuedEventCount() const {
    std::lock_guard lock(mutex_);
    return queuedEvents.size();
}

size_t FirebaseManager::QueuedPropertyCount() const {
    std::lock_guard lock(mutex_);
    return queuedProperties.size();
}
