/*
 * Turns the driver's JSON into settings of the local ad network and its records back into JSON.
 * Checking and applying share one reader, which builds a complete outcome without touching the
 * service, so both accept the same requests and a rejected one leaves the old settings in force.
 * The record export only reads a copy of the history, and can run at any time.
 */
#include "platform/adnetwork/LocalAdNetworkDriver.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/DriverConfigFields.h"
#include "platform/adnetwork/LocalAdNetworkService.h"

namespace platform {
namespace {

using nlohmann::json;

// Success has two forms: `change` holds the full new outcome, or stays empty when the request has
// no app-open entry. On false, `error` holds the reason and `change` must not be used.
bool ReadAppOpenChange(const LocalAdNetworkService& service, const json& request,
                       std::optional<LocalAdNetworkService::AppOpenOutcome>& change,
                       std::string& error) {
    if (!request.contains("config") || !request["config"].is_object()) {
        error = "\"config\" must be an object";
        return false;
    }
    const json& config = request["config"];
    change.reset();
    if (!config.contains(LocalAdNetworkService::kAppOpenFormat)) return true;
    DriverConfigFields appOpen(config[LocalAdNetworkService::kAppOpenFormat], "config.app_open",
                               error);
    // Starting from the outcome in force is what lets omitted fields keep their value: with
    // revenue 0.001 set, {"fill":false} yields fill false and revenue still 0.001.
    LocalAdNetworkService::AppOpenOutcome outcome = service.appOpenOutcome();
    // Accepted for the driver's common format settings, meaningless for app-open adverts.
    bool unused = false;
    std::string unusedNetwork;
    if (!appOpen.OnlyKnown({"fill", "load_seconds", "network_error", "display_fails",
                            "watch_seconds", "revenue", "network", "reward",
                            "reward_after_close"}) ||
        !appOpen.Bool("fill", outcome.fill) ||
        !appOpen.Seconds("load_seconds", outcome.loadSeconds) ||
        !appOpen.Bool("network_error", outcome.networkError) ||
        !appOpen.Bool("display_fails", outcome.displayFails) ||
        !appOpen.Seconds("watch_seconds", outcome.watchSeconds) ||
        !appOpen.Seconds("revenue", outcome.revenue) || !appOpen.Text("network", unusedNetwork) ||
        !appOpen.Bool("reward", unused) || !appOpen.Bool("reward_after_close", unused)) {
        return false;
    }
    change = outcome;
    return true;
}

}  // namespace

bool CheckAppOpenAdsConfig(const LocalAdNetworkService& service, const json& request,
                           std::string& error) {
    std::optional<LocalAdNetworkService::AppOpenOutcome> change;
    return ReadAppOpenChange(service, request, change, error);
}

bool ApplyAppOpenAdsConfig(LocalAdNetworkService& service, const json& request, json&,
                           std::string& error) {
    std::optional<LocalAdNetworkService::AppOpenOutcome> change;
    if (!ReadAppOpenChange(service, request, change, error)) return false;
    // An empty change is still a success, so a config meant only for other formats passes through
    // here.
    if (change) service.SetAppOpenOutcome(*change);
    return true;
}

void AppendAdNetworkRecords(const LocalAdNetworkService& service, json& ads) {
    for (const auto& record : service.Records()) {
        json entry = {{"t", record.t}, {"service", LocalAdNetworkService::kServiceName}};
        // A filled `op` marks a request; an answer leaves it empty, and that alone picks the shape
        // of the entry.
        if (!record.op.empty()) {
            entry["op"] = record.op;
            entry["format"] = record.format;
            entry["unit"] = record.unit;
            entry["placement"] = record.placement;
            if (!record.orientation.empty()) entry["orientation"] = record.orientation;
            if (!record.detail.empty()) entry["detail"] = record.detail;
        } else {
            entry["callback"] = record.callback;
            entry["format"] = record.format;
            entry["unit"] = record.unit;
            // Zero means no error, so successful answers carry no "code" key at all.
            if (record.errorCode != 0) entry["code"] = record.errorCode;
        }
        ads.push_back(std::move(entry));
    }
}

}  // namespace platform
