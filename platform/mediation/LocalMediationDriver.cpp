/*
 * Translates between the driver's JSON and the local mediation service. A command is read into a
 * list of complete outcomes, one per format named, and only a list read without error is handed to
 * the service. Checking and applying go through the same reader, so they accept the same requests
 * and give the same errors. The query goes the other way and turns the service's records into an
 * array.
 */
#include "platform/mediation/LocalMediationDriver.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/DriverConfigFields.h"
#include "platform/mediation/LocalMediationService.h"

namespace platform {
namespace {

using json = nlohmann::json;

// A config key is matched against the MediationAdFormatName of these entries, so a new format must
// be added here to be configurable.
constexpr std::array<MediationAdFormat, 5> kFormats = {
    MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::Banner,
    MediationAdFormat::Mrec, MediationAdFormat::AppOpen};

// Reads into `outcome` in place and stops at the first bad field, so after a false return it may
// be half changed and must be thrown away. `where` is the path used in errors, such as
// "config.banner".
bool ReadOutcome(const json& fields, const std::string& where, bool view,
                 LocalMediationService::Outcome& outcome, std::string& error) {
    DriverConfigFields f(fields, where, error);
    if (!f.OnlyKnown({"fill", "load_seconds", "display_fails", "watch_seconds", "reward",
                      "reward_after_close", "network", "revenue", "refresh_seconds"})) {
        return false;
    }
    if (!view && fields.contains("refresh_seconds")) {
        error = "\"" + where + ".refresh_seconds\": only banners and MRECs refresh in place";
        return false;
    }
    return f.Seconds("refresh_seconds", outcome.refreshSeconds) && f.Bool("fill", outcome.fill) &&
           f.Seconds("load_seconds", outcome.loadSeconds) &&
           f.Bool("display_fails", outcome.displayFails) &&
           f.Seconds("watch_seconds", outcome.watchSeconds) && f.Bool("reward", outcome.reward) &&
           f.Bool("reward_after_close", outcome.rewardAfterClose) &&
           f.Seconds("revenue", outcome.revenue) && f.Text("network", outcome.network);
}

}  // namespace

namespace {

using Changes = std::vector<std::pair<MediationAdFormat, LocalMediationService::Outcome>>;

// Everything is read before anything is applied, so a bad field changes nothing.
bool ReadAdsChanges(const LocalMediationService& service, const json& request, Changes& changes,
                    std::string& error) {
    // `request` is const, and indexing a const json with an absent key is undefined, so contains
    // has to be asked first.
    if (!request.contains("config") || !request["config"].is_object()) {
        error = "ads: \"config\" must be an object of formats";
        return false;
    }
    // An empty config object passes through with no changes and counts as success.
    for (const auto& [key, fields] : request["config"].items()) {
        // Skipped before its fields are looked at, so nothing inside "app_open" is checked here.
        if (key == "app_open") continue;
        bool known = false;
        for (MediationAdFormat format : kFormats) {
            if (key != MediationAdFormatName(format)) continue;
            known = true;
            // Starting from the current outcome makes the command a patch: if loads take 2 seconds
            // now and the request sets only "fill", they still take 2 seconds.
            LocalMediationService::Outcome outcome = service.outcome(format);
            const bool view =
                format == MediationAdFormat::Banner || format == MediationAdFormat::Mrec;
            if (!ReadOutcome(fields, "config." + key, view, outcome, error)) return false;
            changes.emplace_back(format, std::move(outcome));
        }
        if (!known) {
            error = "ads: unknown format \"" + key +
                    "\" (there are: interstitial, rewarded, banner, mrec, app_open, max_app_open)";
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckAdsCommand(const LocalMediationService& service, const json& request,
                     std::string& error) {
    // The list is read only for its errors and then dropped.
    Changes changes;
    return ReadAdsChanges(service, request, changes, error);
}

bool ApplyAdsCommand(LocalMediationService& service, const json& request, json& /*answer*/,
                     std::string& error) {
    Changes changes;
    if (!ReadAdsChanges(service, request, changes, error)) return false;
    // Each SetOutcome locks separately, so formats change one after another and a load on another
    // thread may answer in between.
    for (auto& [format, outcome] : changes)
        service.SetOutcome(format, std::move(outcome));
    return true;
}

bool QueryAds(const LocalMediationService& service, const json& /*request*/, json& answer,
              std::string& /*error*/) {
    json ads = json::array();
    // Records() returns a copy, so the service can go on recording while the answer is built.
    for (const LocalMediationService::Record& r : service.Records()) {
        json entry = {{"t", r.t}, {"service", LocalMediationService::kServiceName}};
        // Callback records hold no unit or placement, so those keys are left out here rather than
        // written empty.
        if (r.isCallback) {
            entry["callback"] = r.what;
            entry["format"] = r.format;
        } else {
            entry["op"] = r.what;
            entry["format"] = r.format;
            entry["unit"] = r.unit;
            entry["placement"] = r.placement;
            // The key appears only where there is something to tell: setting a view's width to 320
            // gives "detail":"320".
            if (!r.detail.empty()) entry["detail"] = r.detail;
        }
        ads.push_back(std::move(entry));
    }
    answer["ads"] = std::move(ads);
    return true;
}

}  // namespace platform
