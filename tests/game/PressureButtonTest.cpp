/*
 * Checks in a stepped physics world when a pressure button goes down, when it comes back up and
 * what its events set off. The fixture builds one button in a floor and counts its push and exit
 * events. The tests drop, lift or switch off bodies over the trigger, run some steps, then compare
 * `isEnter`, the counters, the log and the button's height. The last test takes its button and
 * target from level data instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/CellingSpike.h"
#include "game/PressureButton.h"
#include "game/RegisterHazardComponents.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::Vec2;

// A button whose trigger reaches 0.6 m above the floor it sits in (top at y = 0), with counters
// on both event lists.
class PressureButtonTest : public HazardFixture {
protected:
    // The trigger's centre is at 0.2 and its half height is 0.4, so it spans -0.2 to 0.6. Pressed,
    // the button sinks by 0.2 and the span becomes -0.4 to 0.4, which still covers a thin body
    // lying on the floor, so sinking does not end the contact.
    PressureButtonTest() {
        Box("floor", "Ground", {0.0f, -0.5f}, {6.0f, 1.0f}, false);
        GameObject* go = GameObject::Create("button");
        go->transform().SetPosition({0.0f, 0.0f});
        go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* trigger = go->AddComponent<engine::BoxCollider2D>();
        trigger->SetSize({1.0f, 0.8f});
        trigger->SetOffset({0.0f, 0.2f});
        trigger->SetIsTrigger(true);
        button = go->AddComponent<PressureButton>();
        button->onPressPush.Add([this] { ++pushes; });
        button->onPressExit.Add([this] { ++exits; });
    }

    // A finished line: a chain of two boxes on the "NoDraw" layer, dropped onto the button.
    GameObject* Line() {
        GameObject* line = Box("Line", "Line", {0.0f, 0.5f}, {0.5f, 0.1f}, true);
        line->SetLayer(engine::PhysicsLayers::kNoDraw);
        line->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.1f});
        // The boxes cover x from -0.25 to 0.25 and from 0.2 to 0.7, so both reach into the
        // trigger, which ends at 0.5.
        line->GetComponents<engine::BoxCollider2D>()[1]->SetOffset({0.45f, 0.0f});
        return line;
    }
    float Height() const { return button->transform().localPosition().y; }

    PressureButton* button = nullptr;
    int pushes = 0;
    int exits = 0;
};

TEST_F(PressureButtonTest, LineRestingOnItPressesItOnce) {
    Line();
    Steps(60);
    EXPECT_TRUE(button->isEnter);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(Logged("Trigger enter press from the Line"), 1);
    EXPECT_NEAR(Height(), -0.2f, 1e-4f);
}

TEST_F(PressureButtonTest, LiftingTheLineReleasesOnlyWithTapAndPush) {
    for (bool tapAndPush : {true, false}) {
        SCOPED_TRACE(tapAndPush);
        button->tapAndPush = tapAndPush;
        GameObject* line = Line();
        Steps(60);
        ASSERT_TRUE(button->isEnter);

        // Made static as well as moved, so gravity cannot bring the line down on the button again.
        line->transform().SetPosition({0.0f, 5.0f});
        line->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        Steps(30);
        EXPECT_EQ(button->isEnter, !tapAndPush);
        EXPECT_EQ(exits, tapAndPush ? 1 : 0);
        EXPECT_NEAR(Height(), tapAndPush ? 0.0f : -0.2f, 1e-4f);

        GameObject::Destroy(line);
        // Lets the destruction take effect before the counters are cleared, so nothing it sets off
        // is counted in the next round.
        Steps(1);
        exits = pushes = 0;
        button->isEnter = false;
    }
}

TEST_F(PressureButtonTest, StaysDownUntilTheLastPieceOfTheLineIsOff) {
    button->tapAndPush = true;
    GameObject* line = Line();
    Steps(60);
    ASSERT_TRUE(button->isEnter);

    // The second box still overlaps the trigger, so the button must stay down until that one is
    // disabled too.
    line->GetComponents<engine::BoxCollider2D>()[0]->SetEnabled(false);
    Steps(5);
    EXPECT_TRUE(button->isEnter);
    EXPECT_EQ(exits, 0);

    line->GetComponents<engine::BoxCollider2D>()[1]->SetEnabled(false);
    Steps(5);
    EXPECT_FALSE(button->isEnter);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(pushes, 1);
}

TEST_F(PressureButtonTest, PlayerCarPressesItAndOtherBodiesDoNot) {
    Box("crate", "Untagged", {0.0f, 0.5f}, {0.6f, 0.2f}, true);
    Steps(40);
    EXPECT_FALSE(button->isEnter);

    // The crate is still there when the car comes down; the single log message checked below shows
    // that the crate had caused none.
    Box("car", "NORMALCAR", {0.0f, 1.5f}, {0.6f, 0.2f}, true);
    Steps(60);
    EXPECT_TRUE(button->isEnter);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(Logged("Trigger enter press"), 1);
}

// The event lists as a level file writes them: the button drops a spike.
TEST_F(PressureButtonTest, EventListFromALevelFileSetsOffItsTarget) {
    engine::RegisterEngineComponents();
    RegisterHazardComponents();
    auto level = engine::DataPrefab::Parse(R"({
        "name": "Level",
        "children": [
          {"name": "Spike", "position": [3, 3], "components": [
            {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.4, 1]},
            {"type": "CellingSpike", "isDropOnTrigger": true}]},
          {"name": "Button", "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.8], "offset": [0, 0.2]},
            {"type": "PressureButton",
             "onPressPush": [{"target": {"ref": "Spike"}, "event": "DropSpikes"}]}]}
        ]})",
                                           "level-test.json");
    ASSERT_TRUE(level);
    // The spike hangs at x = 3, away from the button at the origin, so the line cannot touch it,
    // and `isDropOnTrigger` keeps it from falling when play starts.
    GameObject* root = level->Instantiate(nullptr);
    auto* spike = root->transform().Find("Spike")->gameObject().GetComponent<CellingSpike>();
    Play();
    Steps(5);
    EXPECT_FALSE(spike->isDropped);

    // The fixture's own button lies at the origin too, but only the one from the level data has
    // the spike as its target.
    Line();
    Steps(60);
    EXPECT_TRUE(spike->isDropped);
    EXPECT_EQ(Logged("", engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace hazard_test
