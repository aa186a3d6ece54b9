#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

// Reads one object of a driver command's settings ("config.app_open", say): each reader leaves
// its value alone when the field is absent, and on a field of the wrong kind returns false with
// `error` naming it. Nothing is stored by the reader itself, so a command can read everything
// before it changes anything.
class DriverConfigFields {
public:
    // `fields` must outlive the reader; `where` names it in messages.
    DriverConfigFields(const nlohmann::json& fields, std::string where, std::string& error);

    // The fields are an object holding only names of `known`.
    bool OnlyKnown(std::initializer_list<const char*> known);
    bool Bool(const char* name, bool& out);
    // A number of seconds (or any amount), 0 or more.
    bool Seconds(const char* name, double& out);
    bool Text(const char* name, std::string& out);

private:
    std::string Name(const std::string& field) const;

    const nlohmann::json& fields_;
    std::string where_;
    std::string& error_;
};

}  // namespace platform
