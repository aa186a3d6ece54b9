/*
 * Records every analytics call as a JSON line and keeps events, user properties and the latest
 * switches in memory for later reading. Recording calls take the next sequence number, read the
 * clock and append to the file under one mutex, so numbers, times and lines stay in step across
 * threads. Only the dependency check answers later, through a job on the service thread.
 * Main-thread work goes through a separate queue and leaves no record.
 */
#include "platform/analytics/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>

#include "platform/LocalServices.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

Json ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
    // Starting from an explicit array makes an event without parameters write [] where a default
    // Json value would write null.
    Json list = Json::array();
    for (const AnalyticsParameter& p : parameters) {
        Json entry;
        entry["name"] = p.name();
        entry["type"] = AnalyticsParameterTypeName(p.type());
        // The accessor has to match the type, since a mismatched one gives an empty or zero value
        // without any error.
        switch (p.type()) {
            case AnalyticsParameter::Type::String:
                entry["value"] = p.stringValue();
                break;
            case AnalyticsParameter::Type::Int:
                entry["value"] = p.intValue();
                break;
            case AnalyticsParameter::Type::Double:
                entry["value"] = p.doubleValue();
                break;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// The ordered Json type keeps insertion order, so "call" comes before the fields that callers add
// afterwards.
Json Call(const char* call) {
    Json fields;
    fields["call"] = call;
    return fields;
}

const char* Grant(bool granted) {
    return granted ? "granted" : "denied";
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(const std::string& dataDir,
                                             const engine::TimeSource& time,
                                             LocalServiceThread::Mode mode, Options options)
    : options_(options), file_(dataDir + "/" + kFileName), thread_("analytics", time, mode) {}

LocalAnalyticsService::~LocalAnalyticsService() = default;

void LocalAnalyticsService::CheckAndFixDependencies(DependencyCallback done) {
    double seconds = 0;
    {
        std::lock_guard lock(mutex_);
        const int64_t seq = nextSeq_++;
        file_.AppendCall(seq, thread_.Now(), Call("check_dependencies"));
        // The delay is fixed at the request, while the status is read when the job runs. With a
        // check pending at 0.5 seconds, setting 2 seconds affects only later checks, but a new
        // status still reaches the pending one.
        seconds = options_.dependencyCheckSeconds;
    }
    thread_.PostAfter(seconds, [this, done = std::move(done)] {
        DependencyStatus status;
        {
            std::lock_guard lock(mutex_);
            status = options_.dependencyStatus;
        }
        // Runs after the lock is released, because the callback may call straight back into the
        // service, for instance InitializeDefaultApp, which locks the same non-recursive mutex.
        if (done) done(status);
    });
}

void LocalAnalyticsService::InitializeDefaultApp() {
    std::lock_guard lock(mutex_);
    const int64_t seq = nextSeq_++;
    file_.AppendCall(seq, thread_.Now(), Call("default_app"));
    // Repeated calls each add a line and use up a number; the flag simply stays true.
    defaultApp_ = true;
}

void LocalAnalyticsService::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    // The JSON is built before locking, so other threads wait only for the numbering, the append
    // and the push.
    Json fields = Call("log_event");
    fields["name"] = name;
    fields["params"] = ParametersJson(parameters);
    std::lock_guard lock(mutex_);
    // The number and time are stored once and used for both the file line and the kept event, so
    // the two can be matched by seq.
    ReceivedEvent event{nextSeq_++, thread_.Now(), name, parameters};
    file_.AppendCall(event.seq, event.t, fields);
    // Must come last, as the move empties the event that the append reads.
    events_.Push(std::move(event));
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    Json fields = Call("set_user_property");
    fields["name"] = name;
    fields["value"] = value;
    std::lock_guard lock(mutex_);
    // Draws from the same counter as events: a property set between two events might be 5 where
    // they are 4 and 6.
    ReceivedUserProperty property{nextSeq_++, thread_.Now(), name, value};
    file_.AppendCall(property.seq, property.t, fields);
    userProperties_.Push(std::move(property));
}

void LocalAnalyticsService::SetCrashCollectionEnabled(bool enabled) {
    Json fields = Call("crash_collection");
    fields["enabled"] = enabled;
    std::lock_guard lock(mutex_);
    const int64_t seq = nextSeq_++;
    file_.AppendCall(seq, thread_.Now(), fields);
    crashCollection_ = enabled;
}

void LocalAnalyticsService::SetConsent(const AnalyticsConsent& consent) {
    Json fields = Call("set_consent");
    fields["analytics_storage"] = Grant(consent.analyticsStorage);
    fields["ad_storage"] = Grant(consent.adStorage);
    fields["ad_user_data"] = Grant(consent.adUserData);
    fields["ad_personalization"] = Grant(consent.adPersonalization);
    std::lock_guard lock(mutex_);
    const int64_t seq = nextSeq_++;
    file_.AppendCall(seq, thread_.Now(), fields);
    // Replaces the whole setting; switches are not merged with those of an earlier call.
    consent_ = consent;
}

void LocalAnalyticsService::RunOnMainThread(std::function<void()> work) {
    mainThread_.Post(std::move(work));
}

void LocalAnalyticsService::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    options_.dependencyStatus = status;
}

void LocalAnalyticsService::SetDependencyCheckSeconds(double seconds) {
    std::lock_guard lock(mutex_);
    options_.dependencyCheckSeconds = seconds;
}

std::vector<LocalAnalyticsService::ReceivedEvent> LocalAnalyticsService::ReceivedEvents() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while other threads keep
    // logging.
    return events_.ToVector();
}

std::vector<LocalAnalyticsService::ReceivedUserProperty>
LocalAnalyticsService::ReceivedUserProperties() const {
    std::lock_guard lock(mutex_);
    return userProperties_.ToVector();
}

bool LocalAnalyticsService::defaultAppCreated() const {
    std::lock_guard lock(mutex_);
    return defaultApp_;
}

bool LocalAnalyticsService::crashCollectionEnabled() const {
    std::lock_guard lock(mutex_);
    return crashCollection_;
}

std::optional<AnalyticsConsent> LocalAnalyticsService::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

void LocalAnalyticsService::AttachTo(LocalServices& services) {
    // Both are needed: the thread carries dependency answers, the queue carries RunOnMainThread
    // work.
    services.Attach(thread_);
    services.Attach(mainThread_);
}

void LocalAnalyticsService::DetachFrom(LocalServices& services) {
    services.Detach(thread_);
    services.Detach(mainThread_);
}

}  // namespace platform
