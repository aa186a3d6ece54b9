// Ten thousand random, mutated and wrong-typed command lines sent to the real game: every one
// gets exactly one answer, and the game is still there (and quits cleanly) at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

constexpr int kLines = 10000;

// PLUMORA_FUZZ_SEED and PLUMORA_FUZZ_LINES run other lines, or more of them, by hand; the suite
// runs the fixed ones.
unsigned FromEnvironment(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

// Well-formed commands of every kind the driver knows (but "quit" and "kill", which end it),
// kept cheap: the mutations below may make their numbers larger.
std::vector<json> Seeds(const std::string& dir) {
    return {
        {{"cmd", "frames"}, {"n", 2}},
        {{"cmd", "advance"}, {"seconds", 0.05}},
        {{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 0.1}},
        {{"cmd", "until"}, {"object", "restartButton"}, {"active", true}, {"timeout", 0.1}},
        {{"cmd", "press"}, {"x", 1}, {"y", 2}, {"space", "world"}},
        {{"cmd", "move"}, {"x", 540}, {"y", 900}, {"space", "screen"}},
        {{"cmd", "release"}},
        {{"cmd", "stroke"}, {"points", {{-3, 0}, {0, -1}, {3, 0}}}, {"seconds", 0.1}},
        {{"cmd", "tap"}, {"object", "restartButton"}},
        {{"cmd", "tap"}, {"object", "confirmButton"}},
        {{"cmd", "tap"}, {"object", "buttonClosePopUp"}},
        {{"cmd", "key"}, {"key", "Escape"}},
        {{"cmd", "background"}, {"seconds", 2}},
        {{"cmd", "network"}, {"reachable", false}},
        {{"cmd", "network"}, {"reachable", true}},
        {{"cmd", "ads"}, {"config", {{"interstitial", {{"fill", false}, {"load_seconds", 1}}}}}},
        {{"cmd", "ads"}, {"config", {{"app_open", {{"watch_seconds", 1}}}}}},
        {{"cmd", "consent"}, {"config", {{"fails", true}, {"form_seconds", 1}}}},
        {{"cmd", "remote_config"},
         {"values", {{"show_interstitial_ads_interval", 30}}},
         {"fetch", "success"}},
        {{"cmd", "analytics"}, {"dependency_status", "Available"}},
        {{"cmd", "load_level"}, {"level", 2}},
        {{"cmd", "load_level"}, {"level", 10}, {"bonus", true}},
        {{"cmd", "query"}, {"what", "state"}},
        {{"cmd", "query"}, {"what", "prefs"}},
        {{"cmd", "query"}, {"what", "events"}},
        {{"cmd", "query"}, {"what", "ads"}},
        {{"cmd", "query"}, {"what", "audio"}},
        {{"cmd", "query"}, {"what", "log"}},
        {{"cmd", "query"}, {"what", "object"}, {"name", "levelText"}},
        {{"cmd", "query"}, {"what", "level_bounds"}},
        {{"cmd", "touch"}, {"id", 1}, {"phase", "began"}, {"x", 540}, {"y", 960}},
        {{"cmd", "touch"}, {"id", 1}, {"phase", "ended"}, {"x", 540}, {"y", 960}},
        {{"cmd", "kit_condition"}, {"id", 0}},
        {{"cmd", "kit_banner"}, {"action", "expand"}},
        {{"cmd", "kit_permission"}, {"answer", "denied"}},
        {{"cmd", "ads_click"}, {"format", "banner"}, {"unit", "u"}},
        {{"cmd", "start_update"}},
        {{"cmd", "store"}, {"config", {{"review_info_fails", true}}}},
        {{"cmd", "query"}, {"what", "kit"}},
        {{"cmd", "query"}, {"what", "loading"}},
        {{"cmd", "screenshot"}, {"path", dir + "/fuzz.png"}},
    };
}

class Fuzzer {
public:
    Fuzzer(std::vector<json> seeds, std::string screenshot)
        : seeds_(std::move(seeds)), screenshot_(std::move(screenshot)) {}

    std::string Next() {
        for (;;) {
            std::string line;
            switch (Pick(3)) {
                case 0:
                    line = RandomBytes();
                    break;
                case 1:
                    line = Mutated();
                    break;
                default:
                    line = WrongTyped().dump();
                    break;
            }
            if (Acceptable(line)) return line;
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string RandomBytes() {
        static const std::string alphabet = "{}[]\":,.-+eE0123456789 truefalsnul\\ucmdx\t\x01\xff";
        std::string line;
        for (int i = 0, n = 1 + Pick(80); i < n; ++i) {
            line += Pick(4) ? alphabet[Pick(static_cast<int>(alphabet.size()))]
                            : static_cast<char>(Pick(256));
        }
        return line;
    }

    // A seed with a few bytes flipped, dropped, doubled or put in.
    std::string Mutated() {
        const json& seed = seeds_[Pick(static_cast<int>(seeds_.size()))];
        // A screenshot's path changed by a byte could point anywhere on the machine.
        if (seed["cmd"] == "screenshot") return WrongTyped().dump();
        std::string line = seed.dump();
        for (int i = 0, n = 1 + Pick(4); i < n && !line.empty(); ++i) {
            size_t at = static_cast<size_t>(Pick(static_cast<int>(line.size())));
            switch (Pick(4)) {
                case 0:
                    line[at] = static_cast<char>(Pick(256));
                    break;
                case 1:
                    line.erase(at, 1);
                    break;
                case 2:
                    line.insert(at, 1, line[at]);
                    break;
                default:
                    line.insert(at, 1, "{}[]\",:09-e"[Pick(11)]);
                    break;
            }
        }
        return line;
    }

    // A seed with one field (the command's own, or one nested inside) given a value of another
    // type, or with a field added that it does not know.
    json WrongTyped() {
        json command = seeds_[Pick(static_cast<int>(seeds_.size()))];
        std::vector<json*> fields;
        Collect(command, fields);
        if (fields.empty()) fields.push_back(&command);
        json* target = fields[static_cast<size_t>(Pick(static_cast<int>(fields.size())))];
        if (Pick(5) == 0) {
            command["extra"] = AnyValue();
        } else {
            *target = AnyValue();
        }
        return command;
    }

    // Every value inside `v`, except the command's name.
    static void Collect(json& v, std::vector<json*>& out) {
        if (v.is_object()) {
            for (auto& [key, value] : v.items()) {
                if (key != "cmd") out.push_back(&value);
                Collect(value, out);
            }
        } else if (v.is_array()) {
            for (json& e : v)
                Collect(e, out);
        }
    }

    json AnyValue() {
        switch (Pick(14)) {
            case 0:
                return nullptr;
            case 1:
                return Pick(2) == 1;
            case 2:
                return Pick(2000) - 1000;
            case 3:
                return -1;
            case 4:
                return 9223372036854775807LL;
            case 5:
                return 18446744073709551615ULL;
            case 6:
                return 1e308;
            case 7:
                return -0.5;
            case 8:
                return "";
            case 9:
                return std::string(Pick(3000), 'z');
            case 10:
                return json::array({1, "two", nullptr});
            case 11:
                return json::object({{"ref", 3}});
            case 12: {
                json deep = json::array();
                for (int i = 0; i < 200; ++i)
                    deep = json::array({deep});
                return deep;
            }
            default:
                return "WAITDRAW";
        }
    }

    // Not a blank line (it gets no answer), not a line break (two lines), not the commands that
    // end the game, no screenshot but to the test's own file, and nothing that simulates more
    // than a moment.
    bool Acceptable(const std::string& line) {
        if (line.find('\n') != std::string::npos) return false;
        if (line.find_first_not_of(" \t\r") == std::string::npos) return false;
        json parsed = json::parse(line, nullptr, false);
        if (!parsed.is_object()) return true;
        const json cmd = parsed.value("cmd", json());
        if (cmd == "quit" || cmd == "kill") return false;
        // A screenshot renders a whole frame in software: a few, to the test's own file.
        if (cmd == "screenshot" && parsed.value("path", json()).is_string() &&
            (parsed["path"] != screenshot_ || ++screenshots_ > 5)) {
            return false;
        }
        for (const char* field : {"n", "seconds", "timeout"}) {
            const json v = parsed.value(field, json());
            const double limit = std::string(field) == "n" ? 60 : 1;
            if (v.is_number() && v.get<double>() > limit && cmd != "background") return false;
        }
        return true;
    }

    std::vector<json> seeds_;
    std::string screenshot_;
    int screenshots_ = 0;
    std::mt19937 random_{FromEnvironment("PLUMORA_FUZZ_SEED", 20261225)};
};

TEST(DriverFuzzTest, EveryLineIsAnsweredOnceAndTheGameLivesOn) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    Fuzzer fuzzer(Seeds(dir.path().string()), dir.File("fuzz.png"));
    int refused = 0;
    const int lines = static_cast<int>(FromEnvironment("PLUMORA_FUZZ_LINES", kLines));
    for (int i = 0; i < lines; ++i) {
        const std::string line = fuzzer.Next();
        const json answer = driver.SendLine(line);
        ASSERT_TRUE(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean())
            << "line " << i << " got no answer: " << line.substr(0, 300);
        if (answer["ok"] == false) {
            ++refused;
            ASSERT_TRUE(answer.contains("error") && answer["error"].is_string() &&
                        !answer["error"].get<std::string>().empty())
                << line.substr(0, 300);
        }
        // However the loads asked for meet, one level at most stands in the scene.
        if (i % 10 == 9) {
            ASSERT_LE(driver.Send({{"cmd", "query"}, {"what", "state"}}).value("levels", 99), 1)
                << "after line " << i << ": " << line.substr(0, 300);
        }
    }
    // Most lines are broken, and a few still do what they say.
    EXPECT_GT(refused, lines / 2);
    EXPECT_LT(refused, lines);
    const json state = driver.Send({{"cmd", "query"}, {"what", "state"}});
    EXPECT_EQ(state["ok"], true);
    EXPECT_LE(state.value("levels", 99), 1);
}

}  // namespace
