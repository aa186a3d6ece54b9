// Level set-ups asked for back to back, one while another is still loading: however they
// overlap, one level stands in the scene once they are done, with its own cars only. Played
// through the headless driver on the real game.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/support/GameDriverFixture.h"

using nlohmann::json;

namespace {

struct Burst {
    const char* name;
    // Sent one after another without a pause; the first ones only set the scene up.
    std::vector<json> commands;
    // The level then expected, as load_level would place it on its own.
    int level;
    bool bonus;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const Burst& c, std::ostream* os) {
    *os << c.name;
}

json Jump(int level, bool bonus = false) {
    return {{"cmd", "load_level"}, {"level", level}, {"bonus", bonus}};
}
json TapOn(const char* object) {
    return {{"cmd", "tap"}, {"object", object}};
}
json Wait(double seconds) {
    return {{"cmd", "advance"}, {"seconds", seconds}};
}

// Restarts ask for no advert (none fills), so the restart's set-up starts at once.
class OverlappingLoadsDriverTest : public testing_support::GameDriverFixture,
                                   public testing::WithParamInterface<Burst> {
protected:
    OverlappingLoadsDriverTest()
        : GameDriverFixture({{{"cmd", "ads"}, {"config", {{"interstitial", {{"fill", false}}}}}}}) {
    }

    // What the level has when it is loaded alone.
    json Alone(int level, bool bonus) {
        EXPECT_EQ(driver.Send(Jump(level, bonus))["ok"], true);
        Advance(1);
        return State();
    }
};

TEST_P(OverlappingLoadsDriverTest, OneLevelStandsInTheSceneWithItsOwnCars) {
    const Burst& burst = GetParam();
    for (const json& command : burst.commands)
        ASSERT_EQ(driver.Send(command)["ok"], true) << command.dump();
    // Every load still on its way has answered by now.
    Advance(3);
    const json after = State();
    EXPECT_EQ(after["levels"], 1);
    EXPECT_EQ(after["level"], burst.level);
    EXPECT_EQ(after["state"], "WAITDRAW");
    const json alone = Alone(burst.level, burst.bonus);
    ASSERT_EQ(alone["levels"], 1);
    EXPECT_EQ(after["cars"].size(), alone["cars"].size());
    EXPECT_EQ(after["targetCount"], alone["targetCount"]);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, OverlappingLoadsDriverTest,
    testing::Values(Burst{"BonusRestartThenAJumpToALevel",
                          {Jump(10, true), TapOn("restartButton"), TapOn("confirmButton"), Jump(3)},
                          3,
                          false},
                    Burst{"BonusRestartThenAJumpToAnotherBonus",
                          {Jump(10, true), TapOn("restartButton"), TapOn("confirmButton"),
                           Jump(20, true)},
                          20,
                          true},
                    Burst{"RestartThenAJumpToABonus",
                          {Jump(4), TapOn("restartButton"), TapOn("confirmButton"), Jump(10, true)},
                          10,
                          true},
                    Burst{"TheShopLeftInABonusLevelThenAJump",
                          {Jump(10, true), TapOn("shopButton"), Wait(1),
                           TapOn("closeShopPanelButton"), Wait(1), TapOn("confirmButton"), Jump(5)},
                          5,
                          false},
                    Burst{"TwoRestartsOfABonusLevel",
                          {Jump(10, true), TapOn("restartButton"), TapOn("confirmButton"),
                           Wait(0.05), TapOn("restartButton"), TapOn("confirmButton")},
                          10,
                          true}),
    [](const testing::TestParamInfo<Burst>& info) { return std::string(info.param.name); });

}  // namespace
