#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// JSON text parsed without building any value nested deeper than a limit: whatever walks a
// value later (a copy, a comparison, printing, a recursive reader) recurses once per level, and
// a hostile or broken file could otherwise nest deep enough to overflow the stack.
struct BoundedJson {
    // Parses `text`. On success `value` holds it and `error` is empty; otherwise `value` is
    // discarded and `error` says what is wrong ("not valid JSON: ...", or "values nest more
    // than N levels deep").
    static bool Parse(const std::string& text, int maxDepth, nlohmann::json& value,
                      std::string& error);
};

}  // namespace engine
