#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/HistoryRing.h"
#include "platform/JsonLinesFile.h"
#include "platform/LocalServiceThread.h"
#include "platform/measurement/IMeasurementService.h"

namespace platform {

class LocalServices;

// The local stand-in for the measurement partner. Every call is appended, as received, to
// "measurement.jsonl" in the data directory (kFileName), one JSON object per line with "seq"
// (order of receipt), "t" (service clock, seconds) and "call":
//   {"call":"start","dev_key_set":true,"app_id":A}     (the dev key itself is never written)
//   {"call":"purchase_connector","auto_log_subscriptions":B,"auto_log_in_app_purchases":B,
//    "purchase_revenue_validation":B}
//   {"call":"start_tracking"}  {"call":"start_ad_revenue","kinds":[...]}
//   {"call":"event","name":N,"values":{...}}
//   {"call":"ad_revenue","network":N,"mediation":"AppLovinMax"|"GoogleAdMob","revenue":R,
//    "currency":C,"additional":{...}}
// The library comes up on the service's own thread `startSeconds` after Start; events and
// revenue are kept (in memory too, for the driver) whether or not it is up yet.
class LocalMeasurementService : public IMeasurementService {
public:
    static constexpr const char* kFileName = "measurement.jsonl";

    // One event or revenue report the partner received.
    struct Report {
        enum class Kind { Event, AdRevenue };
        int64_t seq = 0;
        double t = 0.0;
        Kind kind = Kind::Event;
        std::string name;     // Event: the event's name
        Values values;        // Event: its values; AdRevenue: the additional parameters
        std::string network;  // AdRevenue only (as are the three below)
        MediationNetwork mediation = MediationNetwork::AppLovinMax;
        double revenue = 0.0;
        std::string currency;
    };

    LocalMeasurementService(const std::string& dataDir, const engine::TimeSource& time,
                            LocalServiceThread::Mode mode, double startSeconds = 0.2);
    ~LocalMeasurementService() override;

    void Start(const std::string& devKey, const std::string& appId) override;
    void StartPurchaseConnector(const PurchaseConnectorOptions& options) override;
    void StartTracking() override;
    void StartAdRevenue(const std::vector<std::string>& kinds) override;
    void SendEvent(const std::string& name, const Values& values) override;
    void LogAdRevenue(const std::string& network, MediationNetwork mediation, double revenue,
                      const std::string& currency, const Values& additionalParameters) override;

    std::vector<Report> Reports() const;
    bool started() const;
    std::string appId() const;

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    const double startSeconds_;
    mutable std::mutex mutex_;
    int64_t nextSeq_ = 1;
    engine::HistoryRing<Report> reports_;
    std::string appId_;
    bool started_ = false;
    JsonLinesFile file_;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
