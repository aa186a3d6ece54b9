#include "platform/adnetwork/LocalAdNetworkDriver.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/adnetwork/LocalAdNetworkService.h"

namespace platform {
namespace {

using nlohmann::json;

bool ReadBool(const json& config, const char* field, bool& out, std::string& error) {
    if (!config.contains(field)) return true;
    if (!config[field].is_boolean()) {
        error = std::string("\"config.app_open.") + field + "\" must be true or false";
        return false;
    }
    out = config[field].get<bool>();
    return true;
}

bool ReadSeconds(const json& config, const char* field, double& out, std::string& error) {
    if (!config.contains(field)) return true;
    if (!config[field].is_number() || config[field].get<double>() < 0.0) {
        error = std::string("\"config.app_open.") + field + "\" must be a number, 0 or more";
        return false;
    }
    out = config[field].get<double>();
    return true;
}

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
    const json& appOpen = config[LocalAdNetworkService::kAppOpenFormat];
    if (!appOpen.is_object()) {
        error = "\"config.app_open\" must be an object";
        return false;
    }
    static const char* const known[] = {"fill",          "load_seconds",  "network_error",
                                        "display_fails", "watch_seconds", "revenue",
                                        "network",       "reward",        "reward_after_close"};
    for (const auto& [key, value] : appOpen.items()) {
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || key == name;
        if (!isKnown) {
            error = "\"config.app_open." + key + "\" is not a setting of app-open adverts";
            return false;
        }
    }
    if (appOpen.contains("network") && !appOpen["network"].is_string()) {
        error = "\"config.app_open.network\" must be a name";
        return false;
    }
    LocalAdNetworkService::AppOpenOutcome outcome = service.appOpenOutcome();
    bool unused = false;
    if (!ReadBool(appOpen, "fill", outcome.fill, error) ||
        !ReadSeconds(appOpen, "load_seconds", outcome.loadSeconds, error) ||
        !ReadBool(appOpen, "network_error", outcome.networkError, error) ||
        !ReadBool(appOpen, "display_fails", outcome.displayFails, error) ||
        !ReadSeconds(appOpen, "watch_seconds", outcome.watchSeconds, error) ||
        !ReadSeconds(appOpen, "revenue", outcome.revenue, error) ||
        !ReadBool(appOpen, "reward", unused, error) ||
        !ReadBool(appOpen, "reward_after_close", unused, error)) {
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
    if (change) service.SetAppOpenOutcome(*change);
    return true;
}

void AppendAdNetworkRecords(const LocalAdNetworkService& service, json& ads) {
    for (const auto& record : service.Records()) {
        json entry = {{"t", record.t}, {"service", LocalAdNetworkService::kServiceName}};
        if (!record.op.empty()) {
            entry["op"] = record.op;
            entry["format"] = record.format;
            entry["unit"] = record.unit;
            entry["placement"] = record.placement;
            if (!record.orientation.empty()) entry["orientation"] = record.orientation;
        } else {
            entry["callback"] = record.callback;
            entry["format"] = record.format;
            entry["unit"] = record.unit;
            if (record.errorCode != 0) entry["code"] = record.errorCode;
        }
        ads.push_back(std::move(entry));
    }
}

}  // namespace platform
