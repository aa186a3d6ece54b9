#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

// A file a local service keeps for itself in the data directory (the pending reminders, the
// permissions granted, the update on offer, the remote values). Such a file can be damaged or
// edited by hand: a field of the wrong kind costs that field alone. Each reader takes the
// field `name` of `object`, named `where` in messages ("pending[2]", or "" at the top), and on
// a field of the wrong kind logs one error naming the file and the field and what is done
// instead, leaving `out` as it was. Absent fields are left alone without a word unless the
// reader says they are required.
class StandInFile {
public:
    explicit StandInFile(std::string path);

    // The whole file as a JSON object. False when there is none (quietly) or when it cannot be
    // read as a JSON object (one error, ending in `instead`).
    bool Read(nlohmann::json& out, const std::string& instead) const;

    bool Text(const nlohmann::json& object, const std::string& where, const char* name,
              std::string& out, const std::string& instead) const;
    bool Flag(const nlohmann::json& object, const std::string& where, const char* name, bool& out,
              const std::string& instead) const;
    // A whole number from `min` to `max`; with `required`, absence is an error too.
    bool WholeNumber(const nlohmann::json& object, const std::string& where, const char* name,
                     int64_t min, int64_t max, int64_t& out, const std::string& instead,
                     bool required = false) const;
    // A list; with `required`, absence is an error too.
    bool List(const nlohmann::json& object, const std::string& where, const char* name,
              const nlohmann::json*& out, const std::string& instead, bool required = false) const;

    // One error: "<path>: <field>: <problem>; <instead>".
    void Bad(const std::string& field, const std::string& problem,
             const std::string& instead) const;
    // "where.name", or "name" at the top.
    static std::string Field(const std::string& where, const char* name);
    // "where[index]".
    static std::string Item(const std::string& where, size_t index);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace platform
