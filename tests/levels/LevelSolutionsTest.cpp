// Every shipped level, played through the headless game on a fresh data directory: its recorded
// solution wins, neither a stroke that touches nothing nor the level's tempting wrong lines do,
// and every piece can be seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

const std::string kSourceDir = PLUMORA_SOURCE_DIR;

// A catalogue entry that is a level, and how the driver reaches it.
struct ShippedLevel {
    std::string address;
    std::string file;  // under assets/
    bool bonus = false;
    int number = 0;  // the normal level, or the bonus level's own number

    // Bonus level B is the one set up while the current level is B x 10.
    int loadLevel() const { return bonus ? number * 10 : number; }
    std::string solutionFile() const {
        return kSourceDir + "/tests/levels/solutions/" + (bonus ? "bonus-" : "level-") +
               std::to_string(number) + ".json";
    }
    std::string name() const { return (bonus ? "Bonus" : "Level") + std::to_string(number); }
};

// Names the case by its address in failure messages.
void PrintTo(const ShippedLevel& level, std::ostream* os) {
    *os << level.address;
}

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

std::vector<ShippedLevel> ShippedLevels() {
    static const std::regex address(
        R"(Assets/Prefabs/(Level|LevelBonus)/Level ([1-9][0-9]*)\.prefab)");
    std::vector<ShippedLevel> levels;
    json catalogue = ReadJson(kSourceDir + "/assets/catalogue.json");
    if (!catalogue.is_object() || !catalogue.contains("entries")) return levels;
    for (const auto& [key, file] : catalogue["entries"].items()) {
        std::smatch m;
        if (!std::regex_match(key, m, address)) continue;
        levels.push_back({key, file.is_string() ? file.get<std::string>() : "",
                          m[1] == "LevelBonus", std::stoi(m[2])});
    }
    return levels;
}

// How long the driver may take to reach a state, in game seconds.
constexpr double kStartUp = 30;
constexpr double kPlay = 15;

class LevelSolutionsTest : public testing::TestWithParam<ShippedLevel> {
protected:
    // A fresh launch on an empty data directory, with the level set up and waiting for a line.
    void SetUp() override { Launch(); }

    void Launch() {
        driver_.reset();
        dir_ = std::make_unique<TempDir>();
        driver_ = std::make_unique<DriverProcess>(dir_->path().string());
        ASSERT_EQ(Until("WAITDRAW", kStartUp)["met"], true) << "the game did not start";
        // No popup is closed by hand: a jump answers the first launch's language question.
        json load = {{"cmd", "load_level"}, {"level", GetParam().loadLevel()}};
        if (GetParam().bonus) load["bonus"] = true;
        ASSERT_EQ(driver_->Send(load)["ok"], true);
        // The state stays WAITDRAW while the asset loads, so wait for the level object itself:
        // one frame removes the old one (it may have the same name), then the new one comes.
        json level = ReadJson(kSourceDir + "/assets/" + GetParam().file);
        ASSERT_TRUE(level.is_object() && level["name"].is_string()) << GetParam().file;
        ASSERT_EQ(driver_->Send({{"cmd", "frames"}, {"n", 1}})["ok"], true);
        json placed = driver_->Send(
            {{"cmd", "until"}, {"object", level["name"]}, {"active", true}, {"timeout", 10}});
        ASSERT_EQ(placed["met"], true) << GetParam().address << " was not set up";
        ASSERT_EQ(Until("WAITDRAW", kStartUp)["met"], true) << GetParam().address;
        // Its first frame spawns the cars.
        ASSERT_EQ(driver_->Send({{"cmd", "frames"}, {"n", 1}})["ok"], true);
    }

    json Until(const std::string& state, double timeout) {
        return driver_->Send({{"cmd", "until"}, {"state", state}, {"timeout", timeout}});
    }
    json Query(const std::string& what) {
        return driver_->Send({{"cmd", "query"}, {"what", what}});
    }

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<DriverProcess> driver_;
};

TEST_P(LevelSolutionsTest, RecordedSolutionWins) {
    json solution = ReadJson(GetParam().solutionFile());
    ASSERT_TRUE(solution.is_object() && solution["points"].is_array())
        << "no solution at " << GetParam().solutionFile();
    json stroke = {{"cmd", "stroke"},
                   {"points", solution["points"]},
                   {"seconds", solution.value("seconds", 0.5)}};
    ASSERT_EQ(driver_->Send(stroke)["state"], "PLAY");
    EXPECT_EQ(Until("WIN", kPlay)["met"], true)
        << GetParam().address << " cars: " << Query("state")["cars"];
    json state = Query("state");
    EXPECT_EQ(state["level"], GetParam().loadLevel());
    // The solutions are smooth lines: a car that keeps a wheel in the air for more than a few
    // steps on one is taking off, lifting its front or bouncing.
    // A solution marked "rough" is not a road (a weight the car bumps over); it is exempt.
    json wheels = Query("wheels");
    EXPECT_GT(wheels["steps"], 0) << GetParam().address;
    if (!solution.contains("rough")) {
        EXPECT_GE(wheels["share"], 0.95) << GetParam().address << " wheels: " << wheels;
    }
    for (const json& car : state["cars"]) {
        if (car["type"] == "NORMALCAR") {
            EXPECT_EQ(car["reachedGoal"], true) << car;
        }
    }
}

TEST_P(LevelSolutionsTest, StrokeTouchingNothingDoesNotWin) {
    // High in the top left corner: the line falls onto whatever is below and does not help.
    json stroke = {{"cmd", "stroke"}, {"points", {{-5.0, 5.8}, {-4.6, 5.8}}}, {"seconds", 0.2}};
    ASSERT_EQ(driver_->Send(stroke)["state"], "PLAY") << "the stroke was not taken as a line";
    EXPECT_EQ(Until("WIN", kPlay)["met"], false) << GetParam().address;
}

// The level's own list of tempting lines that must not solve it (none may win).
TEST_P(LevelSolutionsTest, TemptingWrongLinesDoNotWin) {
    json solution = ReadJson(GetParam().solutionFile());
    ASSERT_TRUE(solution.is_object() && solution["wrong"].is_array() && !solution["wrong"].empty())
        << GetParam().solutionFile() << " lists no wrong lines";
    bool first = true;
    for (const json& wrong : solution["wrong"]) {
        if (!first) Launch();  // each line on a fresh data directory
        first = false;
        json stroke = {{"cmd", "stroke"},
                       {"points", wrong["points"]},
                       {"seconds", wrong.value("seconds", 0.5)}};
        ASSERT_EQ(driver_->Send(stroke)["state"], "PLAY") << wrong["why"];
        EXPECT_EQ(Until("WIN", kPlay)["met"], false) << GetParam().address << ": " << wrong["why"];
    }
}

TEST_P(LevelSolutionsTest, EveryPieceIsInView) {
    json bounds = Query("level_bounds");
    ASSERT_EQ(bounds["ok"], true) << bounds;
    const json& view = bounds["view"];
    auto inside = [&](const json& p) {
        return p["xMin"] >= view["xMin"] && p["xMax"] <= view["xMax"] &&
               p["yMin"] >= view["yMin"] && p["yMax"] <= view["yMax"];
    };
    auto overlaps = [&](const json& p) {
        return p["xMax"] >= view["xMin"] && p["xMin"] <= view["xMax"] &&
               p["yMax"] >= view["yMin"] && p["yMin"] <= view["yMax"];
    };
    int goals = 0, cars = 0;
    for (const json& piece : bounds["pieces"]) {
        bool killFloor = piece["triggerOnly"] == true && piece["renderer"] == false &&
                         (piece["tag"] == "KILLZONE" || piece["tag"] == "Ground");
        if (killFloor) continue;  // an unseen trigger that takes whatever falls off the screen
        EXPECT_TRUE(overlaps(piece))
            << GetParam().address << ": " << piece["path"] << " is off screen";
        for (const json& type : piece["components"]) {
            if (type == "GoalController") ++goals;
            if (type == "CarController") ++cars;
            if (type == "GoalController" || type == "CarController") {
                EXPECT_TRUE(inside(piece))
                    << GetParam().address << ": " << piece["path"] << " is not wholly on screen";
            }
        }
    }
    EXPECT_GE(goals, 1) << GetParam().address;
    EXPECT_GE(cars, 1) << GetParam().address;
}

std::string CaseName(const testing::TestParamInfo<ShippedLevel>& info) {
    return info.param.name();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolutionsTest, testing::ValuesIn(ShippedLevels()), CaseName);

TEST(LevelCatalogueTest, ListsTheNormalLevelsFromOneWithoutGapsAndTheirFiles) {
    std::vector<ShippedLevel> levels = ShippedLevels();
    json catalogue = ReadJson(kSourceDir + "/assets/catalogue.json");
    ASSERT_TRUE(catalogue.is_object()) << "assets/catalogue.json is not JSON";
    int highest = 0, normal = 0;
    for (const ShippedLevel& level : levels) {
        std::ifstream file(kSourceDir + "/assets/" + level.file);
        EXPECT_TRUE(file.good()) << level.address << " names a missing file";
        if (!level.bonus) {
            ++normal;
            highest = std::max(highest, level.number);
        }
    }
    EXPECT_GE(normal, 1);
    // The game continues from level 1 after the first missing number, so a gap hides levels.
    EXPECT_EQ(highest, normal);
}

}  // namespace
