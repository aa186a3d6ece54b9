/*
 * Turns driver requests into calls on the local analytics stack and its state into JSON.
 * QueryEvents copies what the analytics and measurement services hold into three arrays, through
 * the helpers above it. The two Apply functions parse the whole request into temporaries before
 * they touch a service, so a refused field leaves the settings as they were.
 */
#include "platform/LocalServicesDriver.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/LocalAnalyticsStack.h"

namespace platform {
namespace {

using nlohmann::json;

// The value keeps its own JSON type, so the integer 3 stays a number and the text "3" stays a
// string; "type" also tells whole numbers from doubles.
json ParameterJson(const AnalyticsParameter& p) {
    json value;
    switch (p.type()) {
        case AnalyticsParameter::Type::String:
            value = p.stringValue();
            break;
        case AnalyticsParameter::Type::Int:
            value = p.intValue();
            break;
        case AnalyticsParameter::Type::Double:
            value = p.doubleValue();
            break;
    }
    return {{"name", p.name()}, {"type", AnalyticsParameterTypeName(p.type())}, {"value", value}};
}

// Starts as an object, because a default JSON value would show an empty set as null instead of {}.
json ValuesJson(const IMeasurementService::Values& values) {
    json object = json::object();
    for (const auto& [key, value] : values)
        object[key] = value;
    return object;
}

// Both kinds share seq and t, and "call" tells a reader which other fields to expect. The same
// report.values appears as "values" for an event and as "additional" for ad revenue.
json ReportJson(const LocalMeasurementService::Report& report) {
    json entry = {{"seq", report.seq}, {"t", report.t}};
    if (report.kind == LocalMeasurementService::Report::Kind::Event) {
        entry["call"] = "event";
        entry["name"] = report.name;
        entry["values"] = ValuesJson(report.values);
    } else {
        entry["call"] = "ad_revenue";
        entry["network"] = report.network;
        entry["mediation"] = MediationNetworkName(report.mediation);
        entry["revenue"] = report.revenue;
        entry["currency"] = report.currency;
        entry["additional"] = ValuesJson(report.values);
    }
    return entry;
}

}  // namespace

// Each list starts as an array, so a service that has received nothing answers [] and not null.
bool QueryEvents(LocalAnalyticsStack& stack, const json&, json& answer, std::string&) {
    json events = json::array();
    for (const auto& event : stack.analytics().ReceivedEvents()) {
        json params = json::array();
        for (const auto& p : event.parameters)
            params.push_back(ParameterJson(p));
        events.push_back(
            {{"seq", event.seq}, {"t", event.t}, {"name", event.name}, {"params", params}});
    }
    json properties = json::array();
    for (const auto& property : stack.analytics().ReceivedUserProperties()) {
        properties.push_back({{"seq", property.seq},
                              {"t", property.t},
                              {"name", property.name},
                              {"value", property.value}});
    }
    json measurement = json::array();
    for (const auto& report : stack.measurement().Reports()) {
        measurement.push_back(ReportJson(report));
    }
    answer["events"] = std::move(events);
    answer["userProperties"] = std::move(properties);
    answer["measurement"] = std::move(measurement);
    return true;
}

bool ApplyRemoteConfigCommand(LocalAnalyticsStack& stack, const json& request, json&,
                              std::string& error) {
    // Everything but the command name is passed on, so the parser also sees fields this function
    // does not know.
    json fields = json::object();
    for (const auto& [key, value] : request.items()) {
        if (key != "cmd") fields[key] = value;
    }
    LocalRemoteConfigService::ConfigChange change;
    if (!LocalRemoteConfigService::ParseConfigChange(fields, change, error)) return false;
    stack.remoteConfig().SetConfig(change);
    return true;
}

bool ApplyAnalyticsCommand(LocalAnalyticsStack& stack, const json& request, json&,
                           std::string& error) {
    // Stays empty when the field is absent, which leaves the present status alone. A field that is
    // there but yields no status, such as a number, is an error.
    std::optional<DependencyStatus> status;
    if (auto it = request.find("dependency_status"); it != request.end()) {
        if (it->is_string()) status = ParseDependencyStatus(it->get<std::string>());
        if (!status) {
            error =
                "\"dependency_status\" must be one of \"Available\", \"UnavailableDisabled\", "
                "\"UnavailableInvalid\", \"UnavailableMissing\", \"UnavailablePermission\", "
                "\"UnavailableUpdating\", \"UnavailableUpdateRequired\", \"UnavailableOther\"";
            return false;
        }
    }
    std::optional<double> seconds;
    if (auto it = request.find("check_seconds"); it != request.end()) {
        // The type is tested first, since reading text as a double would throw. Both 0 and 86400
        // are accepted.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            it->get<double>() > 86400) {
            error = "\"check_seconds\" must be a number of seconds from 0 to 86400";
            return false;
        }
        seconds = it->get<double>();
    }
    // Reached only when both fields are good: a valid status sent with a "check_seconds" of -1
    // changes nothing.
    if (status) stack.analytics().SetDependencyStatus(*status);
    if (seconds) stack.analytics().SetDependencyCheckSeconds(*seconds);
    return true;
}

}  // namespace platform
