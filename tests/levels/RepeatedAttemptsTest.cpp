// An attempt's outcome depends on the level, the line and the seed alone: each shipped solution
// played three times in a row in one game, and once more in another, drives its cars along the
// very same path, bit for bit, to the same frame of the win.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

const std::string kSolutions = std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions";

// A solution file and the load_level command that sets its level up.
struct Solution {
    std::string file;
    json load;
    std::string name;
};

std::vector<Solution> Solutions() {
    // The whole file name has to match, so other files in the directory are passed over, as are
    // numbers with a leading zero.
    static const std::regex pattern(R"((level|bonus)-([1-9][0-9]*)\.json)");
    std::vector<Solution> found;
    for (const auto& entry : std::filesystem::directory_iterator(kSolutions)) {
        std::smatch m;
        std::string name = entry.path().filename().string();
        if (!std::regex_match(name, m, pattern)) continue;
        bool bonus = m[1] == "bonus";
        int number = std::stoi(m[2]);
        // Bonus level B is loaded as level B x 10 with the bonus flag: bonus-3.json gives level 30
        // and the case name Bonus3.
        json load = {{"cmd", "load_level"}, {"level", bonus ? number * 10 : number}};
        if (bonus) load["bonus"] = true;
        found.push_back({entry.path().string(), load, (bonus ? "Bonus" : "Level") + m[2].str()});
    }
    // A directory is listed in no particular order; sorting fixes the order of the cases. Paths
    // compare as text, so level-10 comes before level-2.
    std::sort(found.begin(), found.end(),
              [](const Solution& a, const Solution& b) { return a.file < b.file; });
    return found;
}

void PrintTo(const Solution& solution, std::ostream* os) {
    *os << solution.file;
}

// Every car's position every few frames from the release to the win.
struct Trace {
    std::vector<json> samples;
    bool won = false;
};

class RepeatedAttemptsTest : public testing::TestWithParam<Solution> {
protected:
    static json Send(DriverProcess& game, const json& command) { return game.Send(command); }

    // Called by Attempt for each play; it takes arguments, so it is not the hook that gtest runs
    // before a test.
    static bool SetUp(DriverProcess& game, const json& load) {
        if (Send(game, load)["ok"] != true) return false;
        // Lets the load begin first, since a game already in WAITDRAW could otherwise meet the
        // wait below with its old state.
        if (Send(game, {{"cmd", "frames"}, {"n", 1}})["ok"] != true) return false;
        json ready = Send(game, {{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}});
        // Its first frame spawns the cars.
        return ready["met"] == true && Send(game, {{"cmd", "frames"}, {"n", 1}})["ok"] == true;
    }

    // An unreadable file or a failed set-up gives an empty trace with won false, which the
    // caller's check on the first attempt turns into a failure.
    static Trace Attempt(DriverProcess& game, const Solution& solution) {
        std::ifstream in(solution.file);
        json recorded = json::parse(in, nullptr, false);
        Trace trace;
        if (!recorded.is_object() || !SetUp(game, solution.load)) return trace;
        Send(game, {{"cmd", "stroke"},
                    {"points", recorded["points"]},
                    {"seconds", recorded.value("seconds", 0.5)}});
        // Samples at frames 0, 5, 10 and so on up to 895, at most 180 in all. The cars are stored
        // before the state is tested, so the sample that shows the win is part of the trace.
        for (int frame = 0; frame < 15 * 60; frame += 5) {
            json state = Send(game, {{"cmd", "query"}, {"what", "state"}});
            trace.samples.push_back(state["cars"]);
            if (state["state"] == "WIN") {
                trace.won = true;
                break;
            }
            Send(game, {{"cmd", "frames"}, {"n", 5}});
        }
        return trace;
    }
};

TEST_P(RepeatedAttemptsTest, TheSameLineDrivesTheSameWayEveryTime) {
    // Declared before the game, so it is destroyed after it and the directory outlasts the process
    // using it.
    TempDir dir;
    DriverProcess game(dir.path().string());
    ASSERT_EQ(Send(game, {{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}})["met"], true);
    Trace first = Attempt(game, GetParam());
    ASSERT_TRUE(first.won) << GetParam().file;
    // The same process plays again without a restart, so anything an earlier attempt leaves behind
    // that alters the drive shows up here.
    for (int again = 2; again <= 3; ++again) {
        Trace later = Attempt(game, GetParam());
        EXPECT_TRUE(later.won) << "attempt " << again;
        // Equal lengths mean the win was seen at the same sample, and they keep the indexing below
        // within both traces.
        ASSERT_EQ(later.samples.size(), first.samples.size()) << "attempt " << again;
        for (size_t i = 0; i < first.samples.size(); ++i) {
            // Compared exactly, with no tolerance. Sample 12 differing would be reported as 60
            // frames in.
            ASSERT_EQ(later.samples[i], first.samples[i])
                << "attempt " << again << " parts from the first " << i * 5 << " frames in";
        }
    }

    // A second process with its own data directory, started while the first still exists, shows
    // that the path does not hang on one game's history.
    TempDir otherDir;
    DriverProcess other(otherDir.path().string());
    ASSERT_EQ(Send(other, {{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}})["met"], true);
    Trace elsewhere = Attempt(other, GetParam());
    EXPECT_EQ(elsewhere.samples, first.samples) << "another game plays it otherwise";
}

std::string CaseName(const testing::TestParamInfo<Solution>& info) {
    // Parameter names in gtest have to be unique and free of punctuation such as slashes and dots,
    // so the file path would not do.
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RepeatedAttemptsTest, testing::ValuesIn(Solutions()), CaseName);

}  // namespace
