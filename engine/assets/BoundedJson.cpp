#include "engine/assets/BoundedJson.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

bool BoundedJson::Parse(const std::string& text, int maxDepth, json& value, std::string& error) {
    int deepest = 0;
    // Values past the limit are dropped as they are met, so that nothing deep is ever built.
    auto bound = [&deepest, maxDepth](int depth, json::parse_event_t, json&) {
        deepest = std::max(deepest, depth);
        return depth <= maxDepth;
    };
    value = json::parse(text, bound, false);
    if (value.is_discarded()) {
        // Again, keeping nothing, for the parser's account of where the text goes wrong.
        error = "not valid JSON";
        try {
            json ignored = json::parse(text, [](int, json::parse_event_t, json&) { return false; });
            (void)ignored;
        } catch (const json::exception& e) {
            error += std::string(": ") + e.what();
        }
        return false;
    }
    if (deepest > maxDepth) {
        value = json(json::value_t::discarded);
        error = "values nest more than " + std::to_string(maxDepth) + " levels deep";
        return false;
    }
    error.clear();
    return true;
}

}  // namespace engine
