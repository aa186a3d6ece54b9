/*
 * Loads a JSON object from a file and reads typed fields out of it, logging each bad one with its
 * path in the document. Read comes first; the field readers then work on the object they are
 * given, not on stored state. They return true only when they have set the output, so false covers
 * both an absent and a refused field, and the caller's default stands. The `instead` text closes
 * each log message.
 */
#include "platform/StandInFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace platform {

using nlohmann::json;

StandInFile::StandInFile(std::string path) : path_(std::move(path)) {}

bool StandInFile::Read(json& out, const std::string& instead) const {
    std::ifstream in(path_, std::ios::binary);
    // A file that cannot be opened is not logged, so having none is an ordinary case for the
    // caller.
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        engine::Log::Error(path_ + ": cannot be read; " + instead);
        return false;
    }
    // Parsing without exceptions gives a discarded value on bad syntax. An empty file ends up
    // there too, and a valid document such as [1] is refused for not being an object.
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(path_ + ": not a JSON object; " + instead);
        return false;
    }
    out = std::move(doc);
    return true;
}

void StandInFile::Bad(const std::string& field, const std::string& problem,
                      const std::string& instead) const {
    engine::Log::Error(path_ + ": " + field + ": " + problem + "; " + instead);
}

// Field("ads", "unit") gives "ads.unit"; at the top level, where `where` is empty, it gives just
// "unit".
std::string StandInFile::Field(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

// Item("units", 2) gives "units[2]", which can serve as `where` for the fields inside that item.
std::string StandInFile::Item(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

bool StandInFile::Text(const json& object, const std::string& where, const char* name,
                       std::string& out, const std::string& instead) const {
    auto it = object.find(name);
    if (it == object.end()) return false;
    if (!it->is_string()) {
        Bad(Field(where, name), "must be text", instead);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool StandInFile::Flag(const json& object, const std::string& where, const char* name, bool& out,
                       const std::string& instead) const {
    auto it = object.find(name);
    if (it == object.end()) return false;
    if (!it->is_boolean()) {
        Bad(Field(where, name), "must be true or false", instead);
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool StandInFile::WholeNumber(const json& object, const std::string& where, const char* name,
                              int64_t min, int64_t max, int64_t& out, const std::string& instead,
                              bool required) const {
    // Looking up a name in a value that is not an object also finds nothing, so it is handled as
    // absent.
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) Bad(Field(where, name), "is missing", instead);
        return false;
    }
    // Unsigned values beyond the signed range, fractions and everything else are refused
    // before any conversion, so nothing wraps round.
    const bool whole =
        it->is_number_integer() &&
        (!it->is_number_unsigned() || it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX));
    // `whole` is tested first, so the conversions after it cannot overflow. Both limits are
    // allowed: from 1 to 10, the value 10 passes, while 11 and 10.0 are refused, the latter
    // because it is stored as a floating-point number.
    if (!whole || it->get<int64_t>() < min || it->get<int64_t>() > max) {
        Bad(Field(where, name),
            "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max),
            instead);
        return false;
    }
    out = it->get<int64_t>();
    return true;
}

bool StandInFile::List(const json& object, const std::string& where, const char* name,
                       const json*& out, const std::string& instead, bool required) const {
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) Bad(Field(where, name), "is missing", instead);
        return false;
    }
    if (!it->is_array()) {
        Bad(Field(where, name), "must be a list", instead);
        return false;
    }
    // Points into `object` without copying, so it holds only while that document lives unchanged.
    // The items themselves are not checked here.
    out = &*it;
    return true;
}

}  // namespace platform
