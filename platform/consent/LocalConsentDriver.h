#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// The headless driver's view of the local consent service: the "consent" command and the
// consent service's entries of the "ads" query.

namespace platform {

class LocalConsentService;

// {"cmd":"consent","config":{"eea":B,"fails":B,"form_fails":B,"update_seconds":S,
// "form_seconds":S,"device_id":"...","form_answers_itself":B}}: how the consent service answers
// from now on; fields not given keep their value. False with `error` set, and nothing changed, on
// an unknown field or one of the wrong kind.
bool ApplyConsentCommand(LocalConsentService& service, const nlohmann::json& request,
                         nlohmann::json& answer, std::string& error);

// Appends to the array `ads` every record of the consent service, in order: {"t","service",
// "op","format","unit","placement"} for requests (+ "debug_eea" for updates) and {"t",
// "service","callback","format"} (+ "code" for failures, "answer" for a form answered) for
// answers. "format" is "consent"; "unit" and "placement" are empty.
void AppendConsentRecords(const LocalConsentService& service, nlohmann::json& ads);

}  // namespace platform
