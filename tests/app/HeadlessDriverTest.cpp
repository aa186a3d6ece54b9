#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

TEST(HeadlessDriverTest, BadLinesAreAnsweredWithAnErrorAndChangeNothing) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    const char* bad[] = {
        "this is not json",
        "[1, 2]",
        R"({"n": 3})",
        R"({"cmd": "fly"})",
        R"({"cmd": "frames", "n": -1})",
        R"({"cmd": "frames", "n": 1.5})",
        R"({"cmd": "advance", "seconds": "ten"})",
        R"({"cmd": "query", "what": "weather"})",
    };
    for (const char* line : bad) {
        json answer = driver.SendLine(line);
        ASSERT_TRUE(answer.is_object()) << line;
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_FALSE(answer.value("error", "").empty()) << line;
    }
    EXPECT_EQ(driver.Send({{"cmd", "frames"}, {"n", 3}})["ok"], true);
    EXPECT_EQ(driver.Send({{"cmd", "quit"}})["ok"], true);
    int status = driver.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// [[0,0],[1,0],...,[9,0],[0,0],...]: a stroke of `count` points, short enough to send.
std::string Points(int count) {
    std::string points = "[";
    for (int i = 0; i < count; ++i)
        points += (i ? ",[" : "[") + std::to_string(i % 10) + ",0]";
    return points + "]";
}

// Optional fields of the wrong type, values that would nest past any stack, numbers out of
// range and commands asking for far too much work: each one answer naming what is wrong, and
// the game goes on as before.
TEST(HeadlessDriverTest, WrongTypesDeepNestingAndOversizedWorkAreRefusedAndTheGameGoesOn) {
    struct Case {
        std::string line;
        const char* errorNames;  // part of the error
    };
    const Case cases[] = {
        {R"({"cmd": "press", "x": 1, "y": 2, "space": 5})", "\"space\""},
        {R"({"cmd": "move", "x": 1, "y": 2, "space": ["screen"]})", "\"space\""},
        {R"({"cmd": "stroke", "points": [[0, 0], [1, 1]], "space": null})", "\"space\""},
        {R"({"cmd": "until", "object": "restartButton", "active": "yes", "timeout": 1})",
         "\"active\""},
        {R"({"cmd": "load_level", "level": 2, "bonus": 1})", "\"bonus\""},
        {R"({"cmd": "load_level", "level": 99999999999})", "\"level\""},
        {R"({"cmd": "press", "x": 1e300, "y": 0})", "\"x\""},
        {R"({"cmd": "stroke", "points": [[0, 0], [1e39, 1]]})", "\"points\""},
        {R"({"cmd": "frames", "n": )" + Nested(1'000'000) + "}", "nest"},
        {R"({"cmd": "ads", "config": )" + Nested(100'000) + "}", "nest"},
        {Nested(1'000'000), "nest"},
        {R"({"cmd": "ads", "config": {"rewarded": {"watch_seconds": 1e300}}})",
         "\"config.rewarded.watch_seconds\""},
        {R"({"cmd": "consent", "config": {"form_seconds": 1e300}})", "\"config.form_seconds\""},
        {R"({"cmd": "frames", "n": 5184000})", "\"n\""},
        {R"({"cmd": "advance", "seconds": 86400})", "\"seconds\""},
        {R"({"cmd": "until", "state": "WIN", "timeout": 86400})", "\"timeout\""},
        {R"({"cmd": "stroke", "seconds": 0.5, "points": )" + Points(1'000'000) + "}", "\"points\""},
        {R"({"cmd": "stroke", "points": [[0, 0], [1, 1]], "seconds": 3600})", "\"seconds\""},
        {R"({"cmd": "query", "what": "state", "pad": ")" + std::string(9 << 20, 'x') + "\"}",
         "at most"},
    };
    TempDir dir;
    DriverProcess driver(dir.path().string());
    ASSERT_EQ(driver.Send({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    const json before = driver.Send({{"cmd", "query"}, {"what", "state"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 120));
        json answer = driver.SendLine(c.line);
        ASSERT_TRUE(answer.is_object()) << "no answer: the game ended";
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer.value("error", "").find(c.errorNames), std::string::npos)
            << answer.value("error", "");
    }
    // Nothing moved: not a frame, not a level.
    EXPECT_EQ(driver.Send({{"cmd", "query"}, {"what", "state"}}), before);
    // Within the limits the same commands work.
    EXPECT_EQ(driver.Send({{"cmd", "frames"}, {"n", 36000}})["ok"], true);
    EXPECT_EQ(driver.SendLine(R"({"cmd": "press", "x": 1, "y": 2, "space": "screen"})")["ok"],
              true);
    EXPECT_EQ(driver.SendLine(R"({"cmd": "release"})")["ok"], true);
    EXPECT_EQ(
        driver.SendLine(R"({"cmd": "stroke", "seconds": 0.2, "points": )" + Points(100'000) + "}")
            .value("ok", false),
        true);
}

// A screenshot lands wherever the tester asks, except over the files the game keeps in its data
// directory (the saved values and their SQLite companions, the log, the services' files).
TEST(HeadlessDriverTest, AScreenshotNeverOverwritesTheDataDirectorysOwnFiles) {
    namespace fs = std::filesystem;
    TempDir dir, elsewhere;
    const fs::path data = dir.path();
    DriverProcess driver(data.string());
    ASSERT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"], true);
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    fs::create_symlink(data / "prefs.db", elsewhere.path() / "link.png");
    ASSERT_EQ(link((data / "prefs.db").c_str(), (elsewhere.path() / "hard.png").c_str()), 0);
    const std::string prefs = read(data / "prefs.db");
    const std::string log = read(data / "plumora.log");
    ASSERT_FALSE(prefs.empty());

    const fs::path refused[] = {
        data / "prefs.db",
        data / "prefs.db-wal",  // not there now, but SQLite would replay it into the save
        data / "plumora.log",
        data / "analytics_events.jsonl",
        data,
        data / "sub" / ".." / "prefs.db",
        elsewhere.path() / "link.png",
        elsewhere.path() / "hard.png",
    };
    for (const fs::path& path : refused) {
        SCOPED_TRACE(path.string());
        json answer = driver.Send({{"cmd", "screenshot"}, {"path", path.string()}});
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer.value("error", "").find("data directory"), std::string::npos)
            << answer.value("error", "");
    }
    EXPECT_EQ(read(data / "prefs.db"), prefs);
    EXPECT_EQ(read(data / "plumora.log"), log);
    EXPECT_FALSE(fs::exists(data / "prefs.db-wal.png"));

    for (const fs::path& path : {data / "shot.png", elsewhere.path() / "shot.png"}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(driver.Send({{"cmd", "screenshot"}, {"path", path.string()}})["ok"], true);
        EXPECT_EQ(read(path).substr(1, 3), "PNG");
    }
    // The next launch finds its saved values.
    EXPECT_EQ(driver.Send({{"cmd", "quit"}})["ok"], true);
    driver.Wait();
    DriverProcess again(data.string());
    json prefsAgain = again.Send({{"cmd", "query"}, {"what", "prefs"}});
    EXPECT_FALSE(prefsAgain["prefs"].empty());
}

// A test's end is the player's quit: the game closes its saved values in order (SQLite folds
// its write-ahead log back into the file and removes it), as it does for a real player.
TEST(HeadlessDriverTest, GoingOutOfScopeQuitsTheGameInOrder) {
    TempDir dir;
    const std::filesystem::path wal = dir.path() / "prefs.db-wal";
    {
        DriverProcess driver(dir.path().string());
        ASSERT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"],
                  true);
        ASSERT_TRUE(std::filesystem::exists(wal)) << "the game keeps its save open";
    }
    EXPECT_FALSE(std::filesystem::exists(wal));
}

TEST(HeadlessDriverTest, QueriesReportSavedValuesAndTheLog) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    json prefs = driver.Send({{"cmd", "query"}, {"what", "prefs"}});
    ASSERT_EQ(prefs["ok"], true);
    EXPECT_TRUE(prefs["prefs"].is_object());
    json log = driver.Send({{"cmd", "query"}, {"what", "log"}});
    ASSERT_EQ(log["ok"], true);
    EXPECT_TRUE(log["log"].is_array());
}

TEST(HeadlessDriverTest, KillEndsTheProcessAtOnce) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    driver.Send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_TRUE(driver.Send({{"cmd", "kill"}}).is_null());  // no answer: it died
    int status = driver.Wait();
    EXPECT_TRUE(WIFSIGNALED(status));
}

}  // namespace
