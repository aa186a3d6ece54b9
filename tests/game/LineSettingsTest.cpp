// The designer's line settings of the game scene (assets/scenes/game.json, "line").
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/GameSceneBuilder.h"
#include "game/LineDrawController.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using nlohmann::json;

class LineSettingsTest : public game_test::GameSceneFixture {
protected:
    LineDrawController& line() { return *game_->drawController; }
    // Counts the error entries in the log history whose text contains `part`. An empty `part` is
    // found in every text, so `Errors("")` counts all errors.
    static int Errors(const std::string& part) {
        int n = 0;
        for (const auto& entry : engine::Log::History()) {
            n += entry.level == engine::LogLevel::Error &&
                 entry.text.find(part) != std::string::npos;
        }
        return n;
    }
};

TEST_F(LineSettingsTest, TheShippedSceneDrawsLinesAsItsDataSays) {
    EXPECT_FLOAT_EQ(line().lineWidth, 0.3f);
    EXPECT_FLOAT_EQ(line().linePointMinDistance, 0.1f);
    EXPECT_EQ(line().noDrawLayer, engine::LayerMask::FromLayer(engine::PhysicsLayers::kNoDraw));
    EXPECT_TRUE(line().linePrefab);
}

TEST_F(LineSettingsTest, EachGoodValueIsTakenAndEachBadOneLoggedAndLeftAlone) {
    struct Case {
        json settings;
        // Expected after the read: the new value where the setting is good, otherwise the starting
        // 0.3, 0.1 and NoDraw mask.
        float width, spacing;
        uint32_t noDraw;
        const char* error;  // part of the one error logged, or empty
    };
    const uint32_t noDraw = engine::LayerMask::FromLayer(engine::PhysicsLayers::kNoDraw);
    const uint32_t noDrawAndHazard =
        noDraw | engine::LayerMask::FromLayer(engine::PhysicsLayers::kHazard);
    // Every bad row keeps all the starting values. Zero and negative widths are refused just like
    // a value of the wrong type, and the last row passes an array in place of the whole settings
    // object.
    const Case cases[] = {
        {{{"lineWidth", 0.25}, {"linePointMinDistance", 0.05}}, 0.25f, 0.05f, noDraw, ""},
        {{{"noDrawLayers", {"NoDraw", "Hazard"}}}, 0.3f, 0.1f, noDrawAndHazard, ""},
        {{{"lineWidth", "wide"}}, 0.3f, 0.1f, noDraw, "scene.json: line.lineWidth"},
        {{{"lineWidth", 0}}, 0.3f, 0.1f, noDraw, "scene.json: line.lineWidth"},
        {{{"lineWidth", -1.5}}, 0.3f, 0.1f, noDraw, "scene.json: line.lineWidth"},
        {{{"linePointMinDistance", nullptr}},
         0.3f,
         0.1f,
         noDraw,
         "scene.json: line.linePointMinDistance"},
        {{{"noDrawLayers", "NoDraw"}}, 0.3f, 0.1f, noDraw, "scene.json: line.noDrawLayers"},
        {{{"noDrawLayers", {"NoDraw", "Lava"}}},
         0.3f,
         0.1f,
         noDraw,
         "scene.json: line.noDrawLayers"},
        {{{"linePrefab", 4}}, 0.3f, 0.1f, noDraw, "scene.json: line.linePrefab"},
        {{{"linePrefab", "prefabs/templates/none.json"}},
         0.3f,
         0.1f,
         noDraw,
         "scene.json: line.linePrefab"},
        {json::array({1, 2}), 0.3f, 0.1f, noDraw, "scene.json: line: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        // The controller is shared by all rows, so a value taken in one round, such as the width
        // 0.25 of the first row, would otherwise still be there in the next.
        line().lineWidth = 0.3f;
        line().linePointMinDistance = 0.1f;
        line().noDrawLayer = noDraw;
        auto prefab = line().linePrefab;
        // Cleared right before the read, so the counts below cover this row only.
        engine::Log::ClearHistory();
        GameSceneBuilder::ReadLineSettings(line(), c.settings, "scene.json");
        EXPECT_FLOAT_EQ(line().lineWidth, c.width);
        EXPECT_FLOAT_EQ(line().linePointMinDistance, c.spacing);
        EXPECT_EQ(line().noDrawLayer, c.noDraw);
        // No row names a usable prefab, so the one held before the read must still be there in
        // each round.
        EXPECT_EQ(line().linePrefab, prefab);
        // A good row must log no error at all; a bad one must log its own message, with the file
        // name and the setting's path, exactly once.
        if (*c.error) {
            EXPECT_EQ(Errors(c.error), 1);
        } else {
            EXPECT_EQ(Errors(""), 0);
        }
    }
}

}  // namespace
