#include <sys/wait.h>

#include <gtest/gtest.h>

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
