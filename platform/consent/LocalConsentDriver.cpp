/*
 * Lets the headless driver change how the local consent service answers and read back what it
 * recorded. A command edits a copy of the current outcome and hands it over whole once every field
 * has been accepted. The query turns each record into a JSON entry shaped as either a request or
 * an answer.
 */
#include "platform/consent/LocalConsentDriver.h"

#include <nlohmann/json.hpp>

#include "platform/DriverConfigFields.h"
#include "platform/consent/LocalConsentService.h"

namespace platform {
namespace {

using nlohmann::json;

}  // namespace

bool ApplyConsentCommand(LocalConsentService& service, const json& request, json&,
                         std::string& error) {
    if (!request.contains("config") || !request["config"].is_object()) {
        error = "\"config\" must be an object";
        return false;
    }
    DriverConfigFields config(request["config"], "config", error);
    // Starting from the current outcome is what lets omitted fields keep their value.
    LocalConsentService::Outcome outcome = service.outcome();
    // Evaluation stops at the first rejected field. With a valid "eea" followed by a non-boolean
    // "fails", only the local copy has changed, and returning here discards it.
    if (!config.OnlyKnown({"eea", "fails", "form_fails", "update_seconds", "form_seconds",
                           "device_id", "form_answers_itself"}) ||
        !config.Bool("eea", outcome.eea) || !config.Bool("fails", outcome.fails) ||
        !config.Bool("form_fails", outcome.formFails) ||
        !config.Seconds("update_seconds", outcome.updateSeconds) ||
        !config.Seconds("form_seconds", outcome.formSeconds) ||
        !config.Bool("form_answers_itself", outcome.formAnswersItself) ||
        !config.Text("device_id", outcome.deviceHashedId)) {
        return false;
    }
    service.SetOutcome(outcome);
    return true;
}

void AppendConsentRecords(const LocalConsentService& service, json& ads) {
    for (const auto& record : service.Records()) {
        // A braced list of pairs that each start with a string becomes a JSON object, not an
        // array.
        json entry = {{"t", record.t}, {"service", LocalConsentService::kServiceName}};
        // A filled op marks a request; otherwise the record is an answer and carries a callback
        // name.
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
