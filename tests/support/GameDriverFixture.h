#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// The real game in headless mode on a fresh data directory, started and waiting for the first
// line, with the first launch's language question answered. `beforeStart` are sent before the
// first frame (how the local services answer from the very start, say). `binary` is the game
// to run: build/plumora, or a copy installed elsewhere.
class GameDriverFixture : public ::testing::Test {
protected:
    explicit GameDriverFixture(const std::vector<nlohmann::json>& beforeStart = {},
                               const std::string& binary = PLUMORA_BINARY)
        : driver(dir.path().string(), {}, binary) {
        for (const auto& command : beforeStart)
            EXPECT_EQ(driver.Send(command)["ok"], true);
        // Past the loading screen (about 7 s from a fresh start).
        EXPECT_EQ(Until("WAITDRAW", 30)["met"], true);
        if (Query("object", "languagePopup").value("active", false)) {
            EXPECT_EQ(Tap("buttonClosePopUp")["ok"], true);
        }
    }

    nlohmann::json Until(const std::string& state, double timeout = 10) {
        return driver.Send({{"cmd", "until"}, {"state", state}, {"timeout", timeout}});
    }
    nlohmann::json UntilActive(const std::string& object, bool active, double timeout) {
        return driver.Send(
            {{"cmd", "until"}, {"object", object}, {"active", active}, {"timeout", timeout}});
    }
    nlohmann::json Query(const std::string& what, const std::string& name = "") {
        nlohmann::json q = {{"cmd", "query"}, {"what", what}};
        if (!name.empty()) q["name"] = name;
        return driver.Send(q);
    }
    nlohmann::json State() { return Query("state"); }
    bool Active(const std::string& object) {
        return Query("object", object).value("active", false);
    }
    nlohmann::json Tap(const std::string& object) {
        return driver.Send({{"cmd", "tap"}, {"object", object}});
    }
    nlohmann::json Advance(double seconds) {
        return driver.Send({{"cmd", "advance"}, {"seconds", seconds}});
    }
    // A level's recorded solution as the level tests replay it ("points", "seconds", "wrong").
    static nlohmann::json Solution(int level) {
        std::ifstream in(std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions/level-" +
                         std::to_string(level) + ".json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Draws `level`'s recorded solution on the level in place; the driver's answer.
    nlohmann::json DrawSolution(int level) {
        const nlohmann::json solution = Solution(level);
        return driver.Send({{"cmd", "stroke"},
                            {"points", solution.value("points", nlohmann::json::array())},
                            {"seconds", solution.value("seconds", 1.0)}});
    }
    // Stores `level` and waits until it is set up.
    void LoadLevel(int level, bool bonus = false) {
        ASSERT_EQ(driver.Send({{"cmd", "load_level"}, {"level", level}, {"bonus", bonus}})["ok"],
                  true);
        // The state may still read WAITDRAW from the level before: give the load its frames.
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until("WAITDRAW")["met"], true);
    }
    // Restarts through the confirmation popup and waits for the fresh attempt.
    void Restart() {
        ASSERT_EQ(Tap("restartButton")["ok"], true);
        ASSERT_EQ(Tap("confirmButton")["ok"], true);
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until("WAITDRAW", 30)["met"], true);
    }
    // Whether the log holds a line with exactly `text`.
    bool Logged(const std::string& text) {
        const nlohmann::json log = Query("log");
        for (const auto& line : log["log"]) {
            if (line["text"] == text) return true;
        }
        return false;
    }

    TempDir dir;
    DriverProcess driver;
};

}  // namespace testing_support
