/*
 * Checks that the background control puts the right set of art on the scene's layers and steps
 * through the sets. The control finds the layers by name in its first frame, so the fixture
 * creates them beforehand and tests choose a starting set before running it. Every sprite has a
 * unique name, which lets a test read from a renderer exactly which set and layer it shows.
 * Stepping is tried both by direct calls and by arrow keys.
 */
#include "shop/BackgroundControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// Layers "Layer_0" .. "Layer_6", each of 1..6 with two tiling copies, and 20 sets of art named
// "s<set>_<layer>".
class BackgroundControlTest : public testing_support::EngineFixture {
protected:
    BackgroundControlTest() {
        // The input state must be installed as well as added to the engine: InjectKey goes through
        // the installed one, and the engine updates it each frame.
        previous_ = engine::Input::Install(&input_);
        engine_.AddSystem(&input_);
        control = GameObject::Create("Background")->AddComponent<BackgroundControl>();
        // Fills one flat list, set by set, with seven sprites each. Set 3, layer 4 is therefore at
        // index 3 * 7 + 4 = 25, and the list ends at 140 entries.
        for (int set = 0; set < 20; ++set) {
            for (int layer = 0; layer < 7; ++layer) {
                auto info = std::make_shared<engine::SpriteInfo>();
                info->name = "s" + std::to_string(set) + "_" + std::to_string(layer);
                control->Layer_Sprites.emplace_back(info);
            }
        }
        for (int i = 0; i < 7; ++i) {
            GameObject* layer = GameObject::Create("Layer_" + std::to_string(i));
            layer->AddComponent<engine::SpriteRenderer>();
            // Layer 0 gets no copies. The others get three, one more than the control fills, so
            // that a test can see the extra one left alone.
            for (int copy = 0; copy < (i == 0 ? 0 : 3); ++copy) {
                GameObject::Create("copy", &layer->transform())
                    ->AddComponent<engine::SpriteRenderer>();
            }
        }
    }
    ~BackgroundControlTest() override {
        engine_.RemoveSystem(&input_);
        engine::Input::Install(previous_);
    }
    // A child of -1 reads the layer's own renderer; 0 and up read that copy.
    static std::string Shown(const std::string& object, int child = -1) {
        GameObject* layer = GameObject::Find(object);
        GameObject* go = child < 0 ? layer : &layer->transform().GetChild(child)->gameObject();
        return go->GetComponent<engine::SpriteRenderer>()->sprite.name();
    }
    // Press and release are injected before a single frame, so one call gives one step and leaves
    // no key held down.
    void Key(const char* name) {
        engine::Input::InjectKey(name, true);
        engine::Input::InjectKey(name, false);
        Frames(1);
    }

    engine::InputState input_;
    engine::InputState* previous_ = nullptr;
    BackgroundControl* control = nullptr;
};

TEST_F(BackgroundControlTest, FirstFrameFindsTheLayersAndShowsTheSetOnThemAndTwoCopies) {
    control->backgroundNum = 3;
    Frames(1);
    EXPECT_EQ(Shown("Layer_0"), "s3_0");
    EXPECT_EQ(Shown("Layer_4"), "s3_4");
    EXPECT_EQ(Shown("Layer_4", 0), "s3_4");
    EXPECT_EQ(Shown("Layer_4", 1), "s3_4");
    EXPECT_EQ(Shown("Layer_4", 2), "");  // a third copy is not a tiling copy
}

// Starts at set 19, the last of 20, so one step forward must give 0 and one step back 19 again.
// The pictures change within the call, with no frame in between.
TEST_F(BackgroundControlTest, NextWrapsFromTheLastSetToTheFirstAndBackFromTheFirstToTheLast) {
    control->backgroundNum = 19;
    Frames(1);
    control->NextBG();
    EXPECT_EQ(control->backgroundNum, 0);
    EXPECT_EQ(Shown("Layer_6"), "s0_6");
    control->BackBG();
    EXPECT_EQ(control->backgroundNum, 19);
    EXPECT_EQ(Shown("Layer_6"), "s19_6");
}

TEST_F(BackgroundControlTest, ArrowKeysStepThroughTheSets) {
    Frames(1);
    Key("Right");
    Key("Right");
    EXPECT_EQ(control->backgroundNum, 2);
    Key("Left");
    EXPECT_EQ(control->backgroundNum, 1);
    EXPECT_EQ(Shown("Layer_1"), "s1_1");
}

}  // namespace
