// The level rules on shipped levels, played frame by frame through the headless driver.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

constexpr int kFramesPerSecond = 60;

class LevelRulesDriverTest : public ::testing::Test {
protected:
    LevelRulesDriverTest() : driver(dir.path().string()) {
        EXPECT_EQ(Until("WAITDRAW")["met"], true);
        // The first launch asks for a language; answer it so the level takes the input.
        if (Query("object", "languagePopup").value("active", false)) {
            EXPECT_EQ(driver.Send({{"cmd", "tap"}, {"object", "buttonClosePopUp"}})["ok"], true);
        }
    }
    json Until(const std::string& state) {
        return driver.Send({{"cmd", "until"}, {"state", state}, {"timeout", 10}});
    }
    json Query(const std::string& what, const std::string& name = "") {
        json q = {{"cmd", "query"}, {"what", what}};
        if (!name.empty()) q["name"] = name;
        return driver.Send(q);
    }
    json State() { return Query("state"); }
    void Frame() { driver.Send({{"cmd", "frames"}, {"n", 1}}); }
    // Sets the level up, draws the line and answers the state after the release.
    std::string Draw(int level, const json& points, double seconds) {
        driver.Send({{"cmd", "load_level"}, {"level", level}});
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        EXPECT_EQ(Until("WAITDRAW")["met"], true);
        // An advert that just closed takes presses while its card fades out.
        EXPECT_EQ(driver.Send({{"cmd", "until"},
                               {"object", "testAdCard"},
                               {"active", false},
                               {"timeout", 10}})["met"],
                  true);
        Frame();  // the level's first frame spawns the cars
        json after = driver.Send({{"cmd", "stroke"}, {"points", points}, {"seconds", seconds}});
        return after.value("state", "");
    }
    int Reports(const std::string& name) {
        json events = Query("events");
        int n = 0;
        for (const json& e : events["events"])
            n += e["name"] == name;
        return n;
    }
    static int Count(const json& cars, const char* flag) {
        int n = 0;
        for (const json& car : cars)
            n += car[flag] == true;
        return n;
    }

    TempDir dir;
    DriverProcess driver;
};

TEST_F(LevelRulesDriverTest, TwoCarsWinOnlyWhenTheSecondOneReachesItsGoal) {
    std::ifstream file(std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions/level-11.json");
    json solution = json::parse(file, nullptr, false);
    ASSERT_TRUE(solution.is_object());
    ASSERT_EQ(Draw(11, solution["points"], solution["seconds"]), "PLAY");
    ASSERT_EQ(State()["targetCount"], 2);
    bool sawOneArrived = false;
    json state;
    for (int frame = 0; frame < 15 * kFramesPerSecond; ++frame) {
        state = State();
        if (state["state"] != "PLAY") break;
        if (Count(state["cars"], "reachedGoal") == 1) {
            sawOneArrived = true;
            EXPECT_EQ(state["targetCount"], 1);
        }
        Frame();
    }
    EXPECT_TRUE(sawOneArrived) << "the cars did not arrive one after the other";
    ASSERT_EQ(state["state"], "WIN");
    EXPECT_EQ(Count(state["cars"], "reachedGoal"), 2);
    EXPECT_EQ(state["targetCount"], 0);
}

TEST_F(LevelRulesDriverTest, TheFirstLostCarLosesTheLevelTwoSecondsLaterWhateverFollows) {
    struct Case {
        const char* what;
        int level;
        json points;
        const char* lostAs;  // the car's flag once it is lost
        bool otherArrives;   // another car reaches its goal after the loss
    };
    const Case cases[] = {
        {"level 11: the top car falls into the pit, the bottom one arrives afterwards",
         11,
         {{-2.3, -3.85}, {1.4, -3.85}},
         "destroyed",
         true},
        {"level 9: a line that touches nothing; the car runs into the figure and brakes",
         9,
         {{-5.0, 5.8}, {-4.6, 5.8}},
         "stopped",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int failedBefore = Reports("level_failed");
        ASSERT_EQ(Draw(c.level, c.points, 0.4), "PLAY");
        int lostAt = -1, loseAt = -1;
        bool arrivedAfterLoss = false;
        for (int frame = 0; frame < 15 * kFramesPerSecond && loseAt < 0; ++frame) {
            json state = State();
            EXPECT_NE(state["state"], "WIN") << "frame " << frame;
            if (state["state"] == "LOSE") {
                loseAt = frame;
                break;
            }
            const json& cars = state["cars"];
            if (lostAt < 0 && Count(cars, "destroyed") + Count(cars, "stopped") > 0) {
                lostAt = frame;
                EXPECT_EQ(Count(cars, c.lostAs), 1) << cars;
            }
            if (lostAt >= 0 && Count(cars, "reachedGoal") > 0) arrivedAfterLoss = true;
            if (lostAt >= 0 && frame == lostAt + kFramesPerSecond) {
                EXPECT_EQ(Reports("level_failed"), failedBefore + 1);  // at the loss
            }
            Frame();
        }
        ASSERT_GE(lostAt, 0) << "no car was lost";
        ASSERT_GE(loseAt, 0) << "the level was not lost";
        EXPECT_NEAR(loseAt - lostAt, 2 * kFramesPerSecond, 2);
        EXPECT_EQ(arrivedAfterLoss, c.otherArrives);
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        // Once at the loss, once more from the restart.
        EXPECT_EQ(Reports("level_failed"), failedBefore + 2);
        // The restart runs through an advert before the level is set up again.
        EXPECT_EQ(Until("WAITDRAW")["met"], true);
    }
}

}  // namespace
