/*
 * Writes each call of the measurement interface as one JSON line and keeps events and advert
 * revenue in memory too, where Reports hands out copies. A method first builds its fields, then
 * takes mutex_ to draw the next number, stamp the time and append, so calls from several threads
 * land in the file in number order. Only Start uses the service thread for work of its own: a
 * delayed task there sets started_. Nothing waits for that flag, so the other calls are logged the
 * same way before and after it.
 */
#include "platform/measurement/LocalMeasurementService.h"

#include <nlohmann/json.hpp>

#include "platform/LocalServices.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Starting from an explicit object makes an empty map come out as {}; a default-constructed Json
// would be written as null.
Json ValuesJson(const IMeasurementService::Values& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values)
        object[key] = value;
    return object;
}

// The ordered Json keeps fields in the order they are set, so "call" comes ahead of whatever the
// caller adds afterwards.
Json Call(const char* call) {
    Json fields;
    fields["call"] = call;
    return fields;
}

}  // namespace

LocalMeasurementService::LocalMeasurementService(const std::string& dataDir,
                                                 const engine::TimeSource& time,
                                                 LocalServiceThread::Mode mode, double startSeconds)
    : startSeconds_(startSeconds),
      file_(dataDir + "/" + kFileName),
      thread_("measurement", time, mode) {}

LocalMeasurementService::~LocalMeasurementService() = default;

// The line is written at once, but started() turns true only when the delayed task runs: with
// startSeconds 0.2, a Start at 1.0 is up at 1.2 at the earliest.
void LocalMeasurementService::Start(const std::string& devKey, const std::string& appId) {
    Json fields = Call("start");
    // A service key is a secret of the build: only whether one was given is written.
    fields["dev_key_set"] = !devKey.empty();
    fields["app_id"] = appId;
    {
        // Number, time and append share one lock; taking the number outside it would let a later
        // number reach the file first.
        std::lock_guard lock(mutex_);
        file_.AppendCall(nextSeq_++, thread_.Now(), fields);
        appId_ = appId;
    }
    // The task locks for itself, because it runs after this call's lock is gone and started() may
    // be reading from another thread.
    thread_.PostAfter(startSeconds_, [this] {
        std::lock_guard lock(mutex_);
        started_ = true;
    });
}

void LocalMeasurementService::StartPurchaseConnector(const PurchaseConnectorOptions& options) {
    Json fields = Call("purchase_connector");
    fields["auto_log_subscriptions"] = options.autoLogSubscriptions;
    fields["auto_log_in_app_purchases"] = options.autoLogInAppPurchases;
    fields["purchase_revenue_validation"] = options.purchaseRevenueValidation;
    std::lock_guard lock(mutex_);
    file_.AppendCall(nextSeq_++, thread_.Now(), fields);
}

void LocalMeasurementService::StartTracking() {
    std::lock_guard lock(mutex_);
    file_.AppendCall(nextSeq_++, thread_.Now(), Call("start_tracking"));
}

// An empty list is still logged, as "kinds":[].
void LocalMeasurementService::StartAdRevenue(const std::vector<std::string>& kinds) {
    Json fields = Call("start_ad_revenue");
    fields["kinds"] = kinds;
    std::lock_guard lock(mutex_);
    file_.AppendCall(nextSeq_++, thread_.Now(), fields);
}

void LocalMeasurementService::SendEvent(const std::string& name, const Values& values) {
    Json fields = Call("event");
    fields["name"] = name;
    fields["values"] = ValuesJson(values);
    std::lock_guard lock(mutex_);
    // File line and report share one number and time, so they can be matched. Calls of other kinds
    // draw from the same counter, so numbers in Reports may skip: after Start takes 1, the first
    // event is 2.
    Report report;
    report.seq = nextSeq_++;
    report.t = thread_.Now();
    report.kind = Report::Kind::Event;
    report.name = name;
    report.values = values;
    file_.AppendCall(report.seq, report.t, fields);
    reports_.Push(std::move(report));
}

void LocalMeasurementService::LogAdRevenue(const std::string& network, MediationNetwork mediation,
                                           double revenue, const std::string& currency,
                                           const Values& additionalParameters) {
    Json fields = Call("ad_revenue");
    fields["network"] = network;
    fields["mediation"] = MediationNetworkName(mediation);
    fields["revenue"] = revenue;
    fields["currency"] = currency;
    fields["additional"] = ValuesJson(additionalParameters);
    std::lock_guard lock(mutex_);
    Report report;
    report.seq = nextSeq_++;
    report.t = thread_.Now();
    report.kind = Report::Kind::AdRevenue;
    // The additional parameters are "additional" in the file but sit in `values` in the report;
    // `name` stays empty for revenue.
    report.values = additionalParameters;
    report.network = network;
    report.mediation = mediation;
    report.revenue = revenue;
    report.currency = currency;
    file_.AppendCall(report.seq, report.t, fields);
    reports_.Push(std::move(report));
}

std::vector<LocalMeasurementService::Report> LocalMeasurementService::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_.ToVector();
}

bool LocalMeasurementService::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string LocalMeasurementService::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

void LocalMeasurementService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
}

void LocalMeasurementService::DetachFrom(LocalServices& services) {
    services.Detach(thread_);
}

}  // namespace platform
