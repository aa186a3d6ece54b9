// Levels are solved with car 0; a player may be driving any car of the shop. A few levels, played
// through the headless game with another car and trail in use, still win with car 0's solution
// (one of them with a car that starts facing left).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/SaveKeys.h"
#include "engine/save/SqliteKeyValueStore.h"
#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

struct Ride {
    int level;
    int car;
    int smoke;
};

void PrintTo(const Ride& r, std::ostream* os) {
    *os << "level " << r.level << " with car " << r.car << " and trail " << r.smoke;
}

class CatalogueCarsDriverTest : public testing::TestWithParam<Ride> {};

TEST_P(CatalogueCarsDriverTest, TheLevelsSolutionWinsWithTheChosenCar) {
    const Ride& ride = GetParam();
    TempDir dir;
    {
        // Saved as the shop would leave it: the car and trail bought and in use.
        auto store = engine::SqliteKeyValueStore::Open(dir.File("prefs.db"));
        store->SetString(SaveKeys::kPurchasedCar, "0+" + std::to_string(ride.car));
        store->SetString(SaveKeys::kPurchasedSmoke, "0+" + std::to_string(ride.smoke));
        store->SetInt(SaveKeys::kCurrentCar, ride.car);
        store->SetInt(SaveKeys::kCurrentSmoke, ride.smoke);
    }
    std::ifstream in(std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions/level-" +
                     std::to_string(ride.level) + ".json");
    json solution = json::parse(in, nullptr, false);
    ASSERT_TRUE(solution.is_object() && solution["points"].is_array());

    DriverProcess driver(dir.path().string());
    ASSERT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}})["met"], true);
    ASSERT_EQ(driver.Send({{"cmd", "load_level"}, {"level", ride.level}})["ok"], true);
    ASSERT_EQ(driver.Send({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    json prefs = driver.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["current_car"], ride.car);
    // The chosen trail came with the car, and nothing failed to load.
    bool spawned = false;
    json log = driver.Send({{"cmd", "query"}, {"what", "log"}});
    for (const json& line : log["log"]) {
        EXPECT_NE(line["level"], "error") << line["text"];
        if (line["text"] == "SpawnSmoke: smoke_" + std::to_string(ride.smoke)) spawned = true;
    }
    EXPECT_TRUE(spawned);
    json stroke = {{"cmd", "stroke"},
                   {"points", solution["points"]},
                   {"seconds", solution.value("seconds", 0.5)}};
    ASSERT_EQ(driver.Send(stroke)["state"], "PLAY");
    EXPECT_EQ(driver.Send({{"cmd", "until"}, {"state", "WIN"}, {"timeout", 15}})["met"], true)
        << driver.Send({{"cmd", "query"}, {"what", "state"}})["cars"];
}

// Level 12 starts its car facing left.
INSTANTIATE_TEST_SUITE_P(Shipped, CatalogueCarsDriverTest,
                         testing::Values(Ride{1, 6, 7}, Ride{4, 7, 6}, Ride{8, 8, 5},
                                         Ride{12, 9, 3}, Ride{10, 11, 2}, Ride{2, 10, 4}));

}  // namespace
