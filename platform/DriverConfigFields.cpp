/*
 * Checks and copies single settings out of a JSON object for a command. The readers treat an
 * absent field as success and leave the output as it was, so callers can preset defaults.
 * OnlyKnown belongs before them: on a value that is not an object the readers find no fields and
 * succeed, so only OnlyKnown reports the wrong shape. A failure writes the caller's error string,
 * which is held by reference and must outlive the reader.
 */
#include "platform/DriverConfigFields.h"

#include <nlohmann/json.hpp>

namespace platform {

DriverConfigFields::DriverConfigFields(const nlohmann::json& fields, std::string where,
                                       std::string& error)
    : fields_(fields), where_(std::move(where)), error_(error) {}

// With where "config.app_open" and field "x" this gives "config.app_open.x", the quotes included.
std::string DriverConfigFields::Name(const std::string& field) const {
    return "\"" + where_ + "." + field + "\"";
}

bool DriverConfigFields::OnlyKnown(std::initializer_list<const char*> known) {
    if (!fields_.is_object()) {
        error_ = "\"" + where_ + "\" must be an object";
        return false;
    }
    for (const auto& [key, value] : fields_.items()) {
        bool found = false;
        for (const char* name : known)
            found = found || key == name;
        if (!found) {
            error_ = Name(key) + " is not a known setting";
            return false;
        }
    }
    return true;
}

bool DriverConfigFields::Bool(const char* name, bool& out) {
    // Indexing a const JSON object needs a key that exists, so presence is tested first. A field
    // present as null counts as the wrong kind.
    if (!fields_.contains(name)) return true;
    if (!fields_[name].is_boolean()) {
        error_ = Name(name) + " must be true or false";
        return false;
    }
    out = fields_[name].get<bool>();
    return true;
}

bool DriverConfigFields::Seconds(const char* name, double& out) {
    if (!fields_.contains(name)) return true;
    // Beyond a day a stand-in's wait means "never"; an infinite one would overflow its clock.
    if (!fields_[name].is_number() || !(fields_[name].get<double>() >= 0.0) ||
        fields_[name].get<double>() > 86400.0) {
        error_ = Name(name) + " must be a number from 0 to 86400";
        return false;
    }
    out = fields_[name].get<double>();
    return true;
}

bool DriverConfigFields::Text(const char* name, std::string& out) {
    if (!fields_.contains(name)) return true;
    if (!fields_[name].is_string()) {
        error_ = Name(name) + " must be text";
        return false;
    }
    out = fields_[name].get<std::string>();
    return true;
}

}  // namespace platform
