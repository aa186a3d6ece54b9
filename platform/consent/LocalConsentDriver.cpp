#include "platform/consent/LocalConsentDriver.h"

#include <nlohmann/json.hpp>

#include "platform/consent/LocalConsentService.h"

namespace platform {
namespace {

using nlohmann::json;

std::string Field(const char* name) {
    return std::string("\"config.") + name + "\"";
}

bool ReadBool(const json& config, const char* field, bool& out, std::string& error) {
    if (!config.contains(field)) return true;
    if (!config[field].is_boolean()) {
        error = Field(field) + " must be true or false";
        return false;
    }
    out = config[field].get<bool>();
    return true;
}

bool ReadSeconds(const json& config, const char* field, double& out, std::string& error) {
    if (!config.contains(field)) return true;
    if (!config[field].is_number() || config[field].get<double>() < 0.0) {
        error = Field(field) + " must be a number, 0 or more";
        return false;
    }
    out = config[field].get<double>();
    return true;
}

}  // namespace

bool ApplyConsentCommand(LocalConsentService& service, const json& request, json&,
                         std::string& error) {
    if (!request.contains("config") || !request["config"].is_object()) {
        error = "\"config\" must be an object";
        return false;
    }
    const json& config = request["config"];
    static const char* const known[] = {
        "eea",          "fails",     "form_fails",         "update_seconds",
        "form_seconds", "device_id", "form_answers_itself"};
    for (const auto& [key, value] : config.items()) {
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || key == name;
        if (!isKnown) {
            error = "\"config." + key + "\" is not a consent setting";
            return false;
        }
    }
    LocalConsentService::Outcome outcome = service.outcome();
    if (!ReadBool(config, "eea", outcome.eea, error) ||
        !ReadBool(config, "fails", outcome.fails, error) ||
        !ReadBool(config, "form_fails", outcome.formFails, error) ||
        !ReadSeconds(config, "update_seconds", outcome.updateSeconds, error) ||
        !ReadSeconds(config, "form_seconds", outcome.formSeconds, error) ||
        !ReadBool(config, "form_answers_itself", outcome.formAnswersItself, error)) {
        return false;
    }
    if (config.contains("device_id")) {
        if (!config["device_id"].is_string()) {
            error = Field("device_id") + " must be text";
            return false;
        }
        outcome.deviceHashedId = config["device_id"].get<std::string>();
    }
    service.SetOutcome(outcome);
    return true;
}

void AppendConsentRecords(const LocalConsentService& service, json& ads) {
    for (const auto& record : service.Records()) {
        json entry = {{"t", record.t}, {"service", LocalConsentService::kServiceName}};
        if (!record.op.empty()) {
            entry["op"] = record.op;
            entry["format"] = LocalConsentService::kServiceName;
            entry["unit"] = "";
            entry["placement"] = "";
            if (record.op == "update") entry["debug_eea"] = record.debugEea;
        } else {
            entry["callback"] = record.callback;
            entry["format"] = LocalConsentService::kServiceName;
            if (record.errorCode != 0) entry["code"] = record.errorCode;
            if (!record.answer.empty()) entry["answer"] = record.answer;
        }
        ads.push_back(std::move(entry));
    }
}

}  // namespace platform
