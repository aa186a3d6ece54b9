#include "platform/mediation/LocalMediationDriver.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/mediation/LocalMediationService.h"

namespace platform {
namespace {

using json = nlohmann::json;

constexpr std::array<MediationAdFormat, 4> kFormats = {
    MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::Banner,
    MediationAdFormat::Mrec};

bool ReadBool(const json& fields, const std::string& where, const char* name, bool& out,
              std::string& error) {
    if (!fields.contains(name)) return true;
    if (!fields[name].is_boolean()) {
        error = where + "." + name + " must be true or false";
        return false;
    }
    out = fields[name].get<bool>();
    return true;
}

bool ReadSeconds(const json& fields, const std::string& where, const char* name, double& out,
                 std::string& error) {
    if (!fields.contains(name)) return true;
    if (!fields[name].is_number() || fields[name].get<double>() < 0) {
        error = where + "." + name + " must be a number, 0 or more";
        return false;
    }
    out = fields[name].get<double>();
    return true;
}

bool ReadOutcome(const json& fields, const std::string& where,
                 LocalMediationService::Outcome& outcome, std::string& error) {
    static const std::array<const char*, 8> known = {
        "fill",   "load_seconds",       "display_fails", "watch_seconds",
        "reward", "reward_after_close", "network",       "revenue"};
    if (!fields.is_object()) {
        error = where + " must be an object";
        return false;
    }
    for (const auto& [key, value] : fields.items()) {
        bool found = false;
        for (const char* name : known)
            found = found || key == name;
        if (!found) {
            error = where + " has an unknown field \"" + key + "\"";
            return false;
        }
    }
    if (!ReadBool(fields, where, "fill", outcome.fill, error) ||
        !ReadSeconds(fields, where, "load_seconds", outcome.loadSeconds, error) ||
        !ReadBool(fields, where, "display_fails", outcome.displayFails, error) ||
        !ReadSeconds(fields, where, "watch_seconds", outcome.watchSeconds, error) ||
        !ReadBool(fields, where, "reward", outcome.reward, error) ||
        !ReadBool(fields, where, "reward_after_close", outcome.rewardAfterClose, error) ||
        !ReadSeconds(fields, where, "revenue", outcome.revenue, error)) {
        return false;
    }
    if (fields.contains("network")) {
        if (!fields["network"].is_string()) {
            error = where + ".network must be text";
            return false;
        }
        outcome.network = fields["network"].get<std::string>();
    }
    return true;
}

}  // namespace

namespace {

using Changes = std::vector<std::pair<MediationAdFormat, LocalMediationService::Outcome>>;

// Everything is read before anything is applied, so a bad field changes nothing.
bool ReadAdsChanges(const LocalMediationService& service, const json& request, Changes& changes,
                    std::string& error) {
    if (!request.contains("config") || !request["config"].is_object()) {
        error = "ads: \"config\" must be an object of formats";
        return false;
    }
    for (const auto& [key, fields] : request["config"].items()) {
        if (key == "app_open") continue;
        bool known = false;
        for (MediationAdFormat format : kFormats) {
            if (key != MediationAdFormatName(format)) continue;
            known = true;
            LocalMediationService::Outcome outcome = service.outcome(format);
            if (!ReadOutcome(fields, "ads: config." + key, outcome, error)) return false;
            changes.emplace_back(format, std::move(outcome));
        }
        if (!known) {
            error = "ads: unknown format \"" + key +
                    "\" (there are: interstitial, rewarded, banner, mrec, app_open)";
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckAdsCommand(const LocalMediationService& service, const json& request,
                     std::string& error) {
    Changes changes;
    return ReadAdsChanges(service, request, changes, error);
}

bool ApplyAdsCommand(LocalMediationService& service, const json& request, json& /*answer*/,
                     std::string& error) {
    Changes changes;
    if (!ReadAdsChanges(service, request, changes, error)) return false;
    for (auto& [format, outcome] : changes)
        service.SetOutcome(format, std::move(outcome));
    return true;
}

bool QueryAds(const LocalMediationService& service, const json& /*request*/, json& answer,
              std::string& /*error*/) {
    json ads = json::array();
    for (const LocalMediationService::Record& r : service.Records()) {
        json entry = {{"t", r.t}, {"service", LocalMediationService::kServiceName}};
        if (r.isCallback) {
            entry["callback"] = r.what;
            entry["format"] = r.format;
        } else {
            entry["op"] = r.what;
            entry["format"] = r.format;
            entry["unit"] = r.unit;
            entry["placement"] = r.placement;
            if (!r.detail.empty()) entry["detail"] = r.detail;
        }
        ads.push_back(std::move(entry));
    }
    answer["ads"] = std::move(ads);
    return true;
}

}  // namespace platform
