/*
 * Checks how event names written in level files become calls on hazard pieces.
 * LevelEventRegistry::Bind looks for the piece that belongs to the name on a target object and, if
 * it is there, appends a call to an event list. Some tests use Bind directly; others parse a small
 * level whose button lists its entries in onPressPush, so that loading errors are covered too. The
 * last one invokes a list after one of its targets has been destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "game/CanonBarrel.h"
#include "game/CellingSpike.h"
#include "game/LazerTrap.h"
#include "game/LevelEventRegistry.h"
#include "game/PressureButton.h"
#include "game/RegisterHazardComponents.h"
#include "game/TNTBarrelBomb.h"
#include "game/TrapPushBar.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;

class HazardEventRegistryTest : public HazardFixture {
protected:
    // The parsed level names its components by type string, so both sets of types are registered
    // before a test builds one.
    HazardEventRegistryTest() {
        engine::RegisterEngineComponents();
        RegisterHazardComponents();
    }

    // A level with a spike, a bare object and a button whose onPressPush is `entries`.
    PressureButton* LevelWithButton(const std::string& entries) {
        // `entries` is pasted between the brackets of the onPressPush array, so it must be
        // comma-separated JSON objects. The file name passed to Parse is the one the error
        // messages are expected to quote.
        auto level = engine::DataPrefab::Parse(R"({"name": "Level", "children": [
              {"name": "Spike", "components": [{"type": "CellingSpike"}]},
              {"name": "Rock"},
              {"name": "Button", "components": [{"type": "PressureButton", "onPressPush": [)" +
                                                   entries + "]}]}]}",
                                               "levels/level-7.json");
        // A level that does not parse comes back as nullptr, which the callers assert on before
        // they touch the button.
        if (!level) return nullptr;
        GameObject* root = level->Instantiate(nullptr);
        return root->transform().Find("Button")->gameObject().GetComponent<PressureButton>();
    }
};

// The comparison covers order as well as content, so adding, removing or moving an operation in
// the registry means changing this list.
TEST_F(HazardEventRegistryTest, HoldsExactlyTheSixOperations) {
    std::vector<std::string> names;
    for (const auto& entry : LevelEventRegistry::Entries())
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FireCannon", "DropSpikes", "DropBarrel",
                                               "DetonateBarrel", "LazerOn", "DoLift"}));
}

TEST_F(HazardEventRegistryTest, EachOperationBindsOnlyToItsOwnPiece) {
    struct Case {
        const char* event;
        std::function<void(GameObject&)> addPiece;
    };
    const Case cases[] = {
        {"FireCannon", [](GameObject& go) { go.AddComponent<CanonBarrel>(); }},
        {"DropSpikes", [](GameObject& go) { go.AddComponent<CellingSpike>(); }},
        {"DropBarrel", [](GameObject& go) { go.AddComponent<TNTBarrelBomb>(); }},
        {"DetonateBarrel", [](GameObject& go) { go.AddComponent<TNTBarrelBomb>(); }},
        {"LazerOn", [](GameObject& go) { go.AddComponent<LazerTrap>(); }},
        {"DoLift", [](GameObject& go) { go.AddComponent<TrapPushBar>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        GameObject* piece = GameObject::Create("piece");
        GameObject* other = GameObject::Create("other");
        // The wrong target carries a real component, but one that none of the six operations acts
        // on, so a refusal depends on the type and not on the object being bare.
        other->AddComponent<PressureButton>();
        c.addPiece(*piece);
        engine::Event<> list;
        EXPECT_TRUE(LevelEventRegistry::Bind(c.event, *piece, list));
        EXPECT_FALSE(LevelEventRegistry::Bind(c.event, *other, list));
        // One call after two attempts: the refused Bind added nothing to the list.
        EXPECT_EQ(list.Count(), 1u);
    }
}

TEST_F(HazardEventRegistryTest, UnknownEventNameIsOneErrorNamingFileAndFieldAndIsSkipped) {
    PressureButton* button = LevelWithButton(
        R"({"target": {"ref": "Spike"}, "event": "LaunchRockets"},
           {"target": {"ref": "Spike"}, "event": "DropSpikes"})");
    ASSERT_NE(button, nullptr);
    // An empty text is found in any line, so this counts all errors. Together with the three
    // counts below, it proves that a single message names the file, the field and the unknown
    // event.
    EXPECT_EQ(Logged("", engine::LogLevel::Error), 1);
    EXPECT_EQ(Logged("levels/level-7.json", engine::LogLevel::Error), 1);
    EXPECT_EQ(Logged("onPressPush[0].event", engine::LogLevel::Error), 1);
    EXPECT_EQ(Logged("LaunchRockets", engine::LogLevel::Error), 1);
    // The bad entry is dropped on its own; the valid DropSpikes after it is still bound.
    EXPECT_EQ(button->onPressPush.Count(), 1u);
}

TEST_F(HazardEventRegistryTest, TargetWithoutThePieceOrWithoutATargetIsOneErrorEach) {
    PressureButton* button = LevelWithButton(
        R"({"target": {"ref": "Rock"}, "event": "DropSpikes"},
           {"event": "DropSpikes"},
           {"target": {"ref": "Nowhere"}, "event": "DropSpikes"})");
    ASSERT_NE(button, nullptr);
    // Three different failures give one error each: Rock has no spike, the second entry has no
    // target, and Nowhere matches no object. The index in each message is the entry's position in
    // the array, counted from 0.
    EXPECT_EQ(Logged("", engine::LogLevel::Error), 3);
    EXPECT_EQ(Logged("onPressPush[0].target", engine::LogLevel::Error), 1);
    EXPECT_EQ(Logged("onPressPush[1].target", engine::LogLevel::Error), 1);
    EXPECT_EQ(Logged("onPressPush[2].target", engine::LogLevel::Error), 1);
    EXPECT_EQ(button->onPressPush.Count(), 0u);
}

// A spike that fell and was removed leaves its button's call behind: the call then does
// nothing at all, while the same list still drops the spike that is there.
TEST_F(HazardEventRegistryTest, BoundCallOutlivesItsTargetHarmlessly) {
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<CellingSpike>();
    GameObject* kept = GameObject::Create("kept");
    auto* keptSpike = kept->AddComponent<CellingSpike>();
    engine::Event<> list;
    ASSERT_TRUE(LevelEventRegistry::Bind("DropSpikes", *gone, list));
    ASSERT_TRUE(LevelEventRegistry::Bind("DropSpikes", *kept, list));
    GameObject::Destroy(gone);
    // The frame completes the destruction; the search that includes inactive objects then confirms
    // that the target is really gone and not just switched off.
    Frames(1);
    ASSERT_EQ(GameObject::FindIncludingInactive("gone"), nullptr);
    // Cleared right before the call, so the final check on the history sees only what Invoke logs.
    engine::Log::ClearHistory();
    list.Invoke();
    EXPECT_TRUE(keptSpike->isDropped);
    // The dead call stays in the list, so a count tells how many calls were bound, not how many
    // targets still exist.
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(engine::Log::History().empty());
}

}  // namespace
}  // namespace hazard_test
