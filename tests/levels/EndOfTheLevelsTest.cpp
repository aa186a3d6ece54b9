// Where play goes after the shipped levels end: past the last normal level it starts again
// from level 1, and the bonus offer after every level 10 x B - 1 finds bonus level B. Played
// through the end-of-level panels as a player leaves them, on the shipped solutions.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/GameDriverFixture.h"

using nlohmann::json;

namespace {

const std::string kSourceDir = PLUMORA_SOURCE_DIR;

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// The catalogue's normal levels (the highest number) and bonus levels (their numbers).
struct Shipped {
    int lastLevel = 0;
    std::vector<int> bonuses;
};

Shipped ShippedLevels() {
    static const std::regex address(
        R"(Assets/Prefabs/(Level|LevelBonus)/Level ([1-9][0-9]*)\.prefab)");
    Shipped shipped;
    json catalogue = ReadJson(kSourceDir + "/assets/catalogue.json");
    if (!catalogue.is_object() || !catalogue["entries"].is_object()) return shipped;
    for (const auto& [key, file] : catalogue["entries"].items()) {
        std::smatch m;
        if (!std::regex_match(key, m, address)) continue;
        int number = std::stoi(m[2]);
        if (m[1] == "LevelBonus") {
            shipped.bonuses.push_back(number);
        } else {
            shipped.lastLevel = std::max(shipped.lastLevel, number);
        }
    }
    return shipped;
}

class EndOfTheLevelsTest : public testing_support::GameDriverFixture {
protected:
    // Plays normal level `level` with its recorded solution to the win.
    void Win(int level) {
        json solution = ReadJson(kSourceDir + "/tests/levels/solutions/level-" +
                                 std::to_string(level) + ".json");
        ASSERT_TRUE(solution.is_object()) << "no solution for level " << level;
        LoadLevel(level);
        driver.Send({{"cmd", "frames"}, {"n", 1}});  // its first frame spawns the cars
        json stroke = {{"cmd", "stroke"},
                       {"points", solution["points"]},
                       {"seconds", solution.value("seconds", 0.5)}};
        ASSERT_EQ(driver.Send(stroke)["state"], "PLAY") << level;
        ASSERT_EQ(Until("WIN", 15)["met"], true) << level;
    }

    // Leaves the win through its panels (the coins without an advert, no item, no rating) and
    // answers the bonus offer if one comes, until the next level waits for its line.
    void LeaveTheWin(bool acceptBonus) {
        const std::vector<std::string> buttons = {
            acceptBonus ? "ToBonusLevelButton" : "DeclineBonusLevelButton", "noClaimRewardButton",
            "declineButton", "closeRateButton"};
        for (int second = 0; second < 60; ++second) {
            Advance(1);
            if (State()["state"] == "WAITDRAW") return;
            for (const std::string& button : buttons) {
                if (Tap(button)["ok"] == true) break;
            }
        }
        ADD_FAILURE() << "the win's panels did not lead on to a level";
    }
};

TEST_F(EndOfTheLevelsTest, WinningTheLastLevelGoesOnFromLevelOne) {
    const Shipped shipped = ShippedLevels();
    ASSERT_GT(shipped.lastLevel, 1);
    ASSERT_NO_FATAL_FAILURE(Win(shipped.lastLevel));
    ASSERT_NO_FATAL_FAILURE(LeaveTheWin(false));
    EXPECT_EQ(State()["level"], 1);
    EXPECT_EQ(Query("object", "levelText")["text"], "Level 1");
    EXPECT_TRUE(Active("Level 1"));
}

TEST_F(EndOfTheLevelsTest, TheOfferAfterEveryNinthLevelFindsItsBonusLevel) {
    const Shipped shipped = ShippedLevels();
    ASSERT_FALSE(shipped.bonuses.empty());
    for (int bonus : shipped.bonuses) {
        const int before = bonus * 10 - 1;
        if (before > shipped.lastLevel) continue;  // no level leads to it yet
        ASSERT_NO_FATAL_FAILURE(Win(before));
        ASSERT_NO_FATAL_FAILURE(LeaveTheWin(true));
        EXPECT_EQ(Query("object", "levelText")["text"], "Bonus") << "after level " << before;
        EXPECT_EQ(State()["level"], before + 1);
        EXPECT_TRUE(Active("Bonus " + std::to_string(bonus))) << "after level " << before;
    }
}

}  // namespace
