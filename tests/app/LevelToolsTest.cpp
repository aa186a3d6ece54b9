// The level tools of the game binary: the wheel-contact query, --forgiveness and
// --contact-sheet, each run as a player of the real levels would be.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

const std::string kSourceDir = PLUMORA_SOURCE_DIR;

struct ToolRun {
    // Stays -1 when the pipe can't be opened, a value apart from the 0, 1 and 2 the tests expect.
    int exitCode = -1;
    std::string out;
};

// The binary with these arguments; its standard output and exit code.
ToolRun RunBinary(const std::string& args) {
    ToolRun run;
    // The shell splits this string into words, so a path in `args` must hold no spaces or shell
    // characters. Dropping standard error leaves only the tool's own report in `out`.
    std::string command = std::string(PLUMORA_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    // Read to the end of the output before pclose: closing earlier could cut off a binary that is
    // still writing.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so the code has to be unpacked from it;
    // anything but a normal exit becomes -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// "level-N" and "bonus-B" for every level of the catalogue.
std::vector<std::string> ShippedKeys() {
    std::ifstream in(kSourceDir + "/assets/catalogue.json");
    json catalogue = json::parse(in, nullptr, false);
    static const std::regex address(R"(Assets/Prefabs/(Level|LevelBonus)/Level ([0-9]+)\.prefab)");
    std::vector<std::string> keys;
    for (const auto& [key, file] : catalogue["entries"].items()) {
        // The whole key has to match, so other catalogue entries are skipped.
        // "Assets/Prefabs/LevelBonus/Level 3.prefab" gives "bonus-3", and the same name under
        // "Level" gives "level-3".
        std::smatch m;
        if (std::regex_match(key, m, address))
            keys.push_back((m[1] == "LevelBonus" ? "bonus-" : "level-") + m[2].str());
    }
    return keys;
}

// The table's row of one level, split at its bars; empty when there is none.
std::vector<std::string> Row(const std::string& table, const std::string& key) {
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        // The closing " |" is part of the prefix, so that "level-1" does not pick up the row of
        // "level-10".
        if (line.rfind("| " + key + " |", 0) != 0) continue;
        std::vector<std::string> cells;
        // Without its leading bar the row starts with the key: "| a | b |" gives "a" and "b", with
        // no empty cell at either end.
        std::istringstream parts(line.substr(1));
        std::string cell;
        while (std::getline(parts, cell, '|')) {
            // In a blank cell the first search finds nothing and this erase empties it; the next
            // one then starts at 0 and does no harm.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        return cells;
    }
    return {};
}

json Until(DriverProcess& driver, const std::string& state, double timeout) {
    return driver.Send({{"cmd", "until"}, {"state", state}, {"timeout", timeout}});
}

TEST(WheelContactQueryTest, CountsTheWheelsInTheAirAndStartsAgainWithTheNextLevel) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    ASSERT_EQ(Until(driver, "WAITDRAW", 30)["met"], true);
    ASSERT_EQ(driver.Send({{"cmd", "load_level"}, {"level", 1}})["ok"], true);
    ASSERT_EQ(driver.Send({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    json waiting = driver.Send({{"cmd", "query"}, {"what", "wheels"}});
    ASSERT_EQ(waiting["ok"], true) << waiting;
    EXPECT_EQ(waiting["steps"], 0);
    // With no steps counted yet the share reads as full contact, not as zero.
    EXPECT_EQ(waiting["share"], 1.0);
    // No bridge: the car drives off the edge and falls into the gap, wheels in the air.
    json stroke = {{"cmd", "stroke"}, {"points", {{-5.0, 5.8}, {-4.6, 5.8}}}, {"seconds", 0.2}};
    // The stroke's own answer already carries the new state: finishing the line sets the car
    // going.
    ASSERT_EQ(driver.Send(stroke)["state"], "PLAY");
    ASSERT_EQ(Until(driver, "LOSE", 15)["met"], true);
    json fallen = driver.Send({{"cmd", "query"}, {"what", "wheels"}});
    EXPECT_GT(fallen["steps"], 30);
    EXPECT_LT(fallen["bothTouching"], fallen["steps"]);
    EXPECT_LT(fallen["share"], 0.9) << fallen;
    // A step with both wheels down counts for the front and for the back too, so neither count can
    // be below the shared one.
    EXPECT_GE(fallen["frontTouching"], fallen["bothTouching"]);
    EXPECT_GE(fallen["backTouching"], fallen["bothTouching"]);
    // The lost level is set up again and waits for a line: nothing counted yet.
    ASSERT_EQ(Until(driver, "WAITDRAW", 10)["met"], true);
    ASSERT_EQ(driver.Send({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    EXPECT_EQ(driver.Send({{"cmd", "query"}, {"what", "wheels"}})["steps"], 0);
}

TEST(LevelForgivenessToolTest, ReportsEveryLevelTheSameWayOnEveryRun) {
    // A data directory for each run, so the second can't be swayed by anything the first saved.
    TempDir a, b;
    ToolRun first = RunBinary("--forgiveness 3 --data-dir " + a.path().string());
    ToolRun second = RunBinary("--forgiveness 3 --data-dir " + b.path().string());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    std::vector<std::string> keys = ShippedKeys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        std::vector<std::string> row = Row(first.out, key);
        ASSERT_EQ(row.size(), 7u) << key << " has no row in\n" << first.out;
        EXPECT_EQ(row[1].rfind("wins in ", 0), 0u) << key << ": " << row[1];
        int wins = std::stoi(row[2]);
        EXPECT_GE(wins, 0);
        EXPECT_LE(wins, 3);
        // The share is rounded to the nearest whole percent: 2 wins of 3 give 66.67 + 0.5, cut to
        // 67%, and 1 of 3 gives 33%.
        EXPECT_EQ(row[3], std::to_string(static_cast<int>(wins * 100.0 / 3 + 0.5)) + "%");
    }
}

TEST(LevelForgivenessToolTest, AFailingSolutionFailsTheRun) {
    TempDir data, solutions;
    // Work on a copy, since the test replaces one solution and removes another, and the source
    // tree must stay as it is.
    for (const auto& entry : fs::directory_iterator(kSourceDir + "/tests/levels/solutions"))
        fs::copy_file(entry.path(), solutions.path() / entry.path().filename());
    {
        // A short stroke high in a corner, touching nothing: level 1's car falls into the gap.
        std::ofstream out(solutions.File("level-1.json"));
        out << R"({"points": [[-5.0, 5.8], [-4.6, 5.8]], "seconds": 0.2})";
    }
    fs::remove(solutions.path() / "level-2.json");
    ToolRun run = RunBinary("--forgiveness 1 --data-dir " + data.path().string() + " --solutions " +
                            solutions.path().string());
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> row = Row(run.out, "level-1");
    ASSERT_EQ(row.size(), 7u) << run.out;
    EXPECT_EQ(row[1].rfind("LOSES in ", 0), 0u) << row[1];
    EXPECT_TRUE(Row(run.out, "level-2").empty()) << "a level without a solution has no row";
    // Level 3 still has its winning row: one losing level changes the exit code but does not stop
    // the report.
    EXPECT_EQ(Row(run.out, "level-3")[1].rfind("wins in ", 0), 0u);
}

// The width and height a PNG file declares, or zeros.
std::pair<int, int> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Enough for the 8-byte signature, the first chunk's length and type (4 bytes each), then
    // width at 16 and height at 20.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head)) return {0, 0};
    auto word = [&](int at) {
        // PNG stores numbers with the high byte first: 00 00 04 38 is 4 * 256 + 56 = 1080. The
        // bytes are unsigned so that values above 127 don't turn negative.
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    return {word(16), word(20)};
}

TEST(LevelContactSheetToolTest, WritesEveryLevelAndAnIndex) {
    TempDir data, sheet;
    // A directory that does not exist yet, so the tool has to create it.
    const fs::path out = sheet.path() / "sheet";
    ToolRun run =
        RunBinary("--contact-sheet " + out.string() + " --data-dir " + data.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const std::string& key : ShippedKeys()) {
        // A missing or truncated image comes back as 0 x 0 and fails here under its key. Only the
        // header is read, so this checks the size and not the picture.
        EXPECT_EQ(PngSize(out / (key + ".png")), std::make_pair(1080, 1920)) << key;
    }
    EXPECT_EQ(PngSize(out / "index.png"), std::make_pair(1080, 1920));
}

TEST(LevelToolOptionsTest, BadCountsAreRefused) {
    for (const char* args :
         {"--forgiveness 0", "--forgiveness x", "--forgiveness", "--contact-sheet"}) {
        // Exit code 2 keeps a bad command line apart from the 1 of a run whose solution loses.
        EXPECT_EQ(RunBinary(args).exitCode, 2) << args;
    }
}

}  // namespace
