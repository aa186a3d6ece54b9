/*
 * Turns the asset catalogue into a sorted list of levels and loads the stroke recorded for one of
 * them. The key built while reading the catalogue is also the solution's file name, which ties the
 * two steps together. Problems are reported through an error string and an empty list or false,
 * not by exceptions for malformed JSON.
 */
#include "app/ShippedLevels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

using nlohmann::json;

namespace {

// A file that cannot be opened gives null and one that does not parse gives a discarded value;
// both fail the callers' is_object check.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

}  // namespace

std::vector<ShippedLevel> ReadShippedLevels(const std::string& assetDir, std::string& error) {
    // Group 1 tells normal from bonus levels and group 2 is the number. Six digits at most keep
    // std::stoi in range, and a leading zero is refused, so "Level 07" does not match.
    static const std::regex address(
        R"(Assets/Prefabs/(Level|LevelBonus)/Level ([1-9][0-9]{0,5})\.prefab)");
    std::vector<ShippedLevel> levels;
    const std::string path = assetDir + "/catalogue.json";
    json catalogue = ReadJson(path);
    // The object check must come first, because indexing another kind of value by key can throw. A
    // missing "entries" reads as null and fails the second check.
    if (!catalogue.is_object() || !catalogue["entries"].is_object()) {
        error = path + ": no \"entries\" object";
        return levels;
    }
    for (const auto& [key, file] : catalogue["entries"].items()) {
        std::smatch m;
        if (!std::regex_match(key, m, address) || !file.is_string()) continue;
        ShippedLevel level;
        level.bonus = m[1] == "LevelBonus";
        level.number = std::stoi(m[2]);
        level.key = (level.bonus ? "bonus-" : "level-") + std::to_string(level.number);
        level.file = file.get<std::string>();
        levels.push_back(level);
    }
    // False sorts before true, which puts normal levels first; comparing numbers rather than keys
    // puts 2 before 10.
    std::sort(levels.begin(), levels.end(), [](const ShippedLevel& a, const ShippedLevel& b) {
        return std::pair(a.bonus, a.number) < std::pair(b.bonus, b.number);
    });
    if (levels.empty()) error = path + ": lists no levels";
    return levels;
}

// For "/src/assets" this gives "/src/tests/levels/solutions". With a trailing slash, parent_path
// would strip just the slash and stay inside the assets.
std::string DefaultSolutionDir(const std::string& assetDir) {
    return (std::filesystem::path(assetDir).parent_path() / "tests" / "levels" / "solutions")
        .string();
}

bool ReadLevelSolution(const std::string& dir, const ShippedLevel& level, LevelStroke& out,
                       std::string& error) {
    const std::string path = dir + "/" + level.key + ".json";
    json solution = ReadJson(path);
    if (!solution.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    const json& points = solution["points"];
    if (!points.is_array() || points.size() < 2) {
        error = path + ": \"points\" must list at least two [x, y] points";
        return false;
    }
    // Points are stored as they are checked, so after a failure `out` may hold part of the stroke
    // and must not be used.
    out.points.clear();
    for (const json& p : points) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = path + ": \"points\" holds something other than [x, y]";
            return false;
        }
        out.points.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    const json& seconds = solution["seconds"];
    // A missing or non-numeric duration falls back to half a second; a number outside the range is
    // an error instead.
    out.seconds = seconds.is_number() ? seconds.get<double>() : 0.5;
    if (!(out.seconds > 0 && out.seconds < 60)) {
        error = path + ": \"seconds\" must be between 0 and 60";
        return false;
    }
    return true;
}
