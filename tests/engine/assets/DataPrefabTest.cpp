/*
 * Builds object trees from JSON text and checks what the components received, when they woke and
 * what was logged. Text goes through Parse, which gives a prefab or null, and then through
 * Instantiate, which creates the objects, fills in fields, resolves references and wakes the
 * components. Probe is the component under observation: it copies its fields and notes in Awake
 * what already existed. Nested prefab files are looked up in an asset directory shared by the
 * process, so tests that use them set it before parsing and restore it afterwards.
 */
#include "engine/assets/DataPrefab.h"

#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using engine::DataPrefab;
using engine::GameObject;
using engine::Transform;

namespace {

// A component that shows what it was given and when it woke.
class Probe : public engine::Component {
public:
    // The second arguments are the values used when a field is absent, so a Probe with no speed in
    // its data reads 1 and not the member's initial 0.
    void ReadFields(const engine::FieldReader& f) override {
        speed = f.Float("speed", 1.0f);
        count = f.Int("count", 0);
        label = f.String("label");
        points = f.VectorList("points");
        target = f.Reference("target");
        // Each record becomes one string of event and target name, such as FireCannon@Sibling. A
        // target that does not resolve is written as a question mark instead of being followed.
        for (auto& entry : f.RecordList("events")) {
            events.push_back(
                entry->String("event") + "@" +
                (entry->Reference("target") ? entry->Reference("target")->name() : "?"));
        }
    }
    void Awake() override {
        // Every field and every object of the tree is in place before anything wakes.
        awakeSawTarget = target != nullptr;
        // The search has to include inactive objects, since the sibling in the test tree is
        // switched off.
        awakeSawSibling = GameObject::FindIncludingInactive("Sibling") != nullptr;
    }
    float speed = 0;
    int count = 0;
    std::string label;
    std::vector<engine::Vec2> points;
    // Points at an object in the scene and does not own it. It stays null when the reference is
    // absent or cannot be resolved.
    GameObject* target = nullptr;
    std::vector<std::string> events;
    bool awakeSawTarget = false;
    bool awakeSawSibling = false;
};

class DataPrefabTest : public testing_support::EngineFixture {
protected:
    // The type name must be registered before a prefab that uses it is built, or the component is
    // reported as unknown. This runs for every test, so the registry has to accept the same name
    // again.
    DataPrefabTest() { engine::ComponentRegistry::Instance().Register<Probe>("Probe"); }
    // The unnamed stream is closed at the end of its statement, so the text is on disk by the time
    // the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name)) << text;
        return dir.File(name);
    }
    testing_support::TempDir dir;
};

TEST_F(DataPrefabTest, BuildsTheTreeReadsFieldsAndResolvesReferencesBeforeWaking) {
    // The reference names an object that appears later in the text and is inactive, so it can only
    // be resolved once the whole tree exists. Its path starts below the object that holds the
    // component: Group/Sibling, without Level.
    auto prefab = DataPrefab::Parse(R"({
        "name": "Level", "position": [1, 2],
        "components": [{"type": "Probe", "speed": 2.5, "count": 3, "label": "hi",
                        "points": [[0, 0], [1, 1]], "target": {"ref": "Group/Sibling"},
                        "events": [{"event": "FireCannon", "target": {"ref": "Group/Sibling"}}]}],
        "children": [{"name": "Group", "rotation": 90, "children": [
            {"name": "Sibling", "tag": "Ground", "active": false, "scale": 2}]}]
    })",
                                    "level.json");
    ASSERT_TRUE(prefab);
    GameObject* level = prefab->Instantiate(nullptr);
    auto* probe = level->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->points.size(), 2u);
    ASSERT_TRUE(probe->target);
    EXPECT_EQ(probe->target->name(), "Sibling");
    EXPECT_EQ(probe->target->tag(), "Ground");
    EXPECT_FALSE(probe->target->activeSelf());
    EXPECT_EQ(probe->target->transform().localScale().x, 2.0f);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"FireCannon@Sibling"}));
    EXPECT_TRUE(probe->awakeSawTarget);
    EXPECT_TRUE(probe->awakeSawSibling);
    EXPECT_EQ(level->transform().position(), (engine::Vec2{1, 2}));
}

TEST_F(DataPrefabTest, NestedPrefabInstancesTakeOverridesAndKeepTheirOwnReferences) {
    Write("spike.json",
          R"({"name": "Spike", "components": [{"type": "Probe", "target": {"ref": "Tip"}}],
                             "children": [{"name": "Tip"}]})");
    // Has to be set before Parse, which reads the nested file while it works.
    DataPrefab::SetAssetDirectory(dir.path().string());
    auto prefab = DataPrefab::Parse(
        R"({"name": "Level", "children": [{"prefab": "spike.json", "name": "Spike A", "position": [3, 0]}]})",
        "level.json");
    // Restored before Instantiate, which shows that the prefab no longer needs the directory once
    // it has been parsed.
    DataPrefab::SetAssetDirectory(PLUMORA_ASSET_DIR);
    ASSERT_TRUE(prefab);
    GameObject* level = prefab->Instantiate(nullptr);
    // The name given by the outer file replaces the template's own, so the object is found as
    // Spike A and not as Spike.
    Transform* spike = level->transform().Find("Spike A");
    ASSERT_TRUE(spike);
    EXPECT_EQ(spike->localPosition().x, 3.0f);
    EXPECT_TRUE(spike->gameObject().activeSelf());  // the template's own flag, not its build's
    auto* probe = spike->gameObject().GetComponent<Probe>();
    ASSERT_TRUE(probe && probe->target);
    // Tip exists only below the spike, so the reference was resolved inside the nested tree and
    // not from Level.
    EXPECT_EQ(probe->target->name(), "Tip");
}

// A tree of `depth` objects, each the only child of the one above.
std::string ChildrenDeep(int depth) {
    // Built with loops instead of recursion, so a depth of 100,000 uses no extra stack here.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

TEST_F(DataPrefabTest, BadInputLogsOneErrorNamingFileAndField) {
    // When loads is false, Parse must return null. When it is true, the prefab is usable despite
    // the error, and the faulty part is left out or falls back to a default.
    struct Case {
        std::string text;
        const char* expectedInError;
        bool loads;
    };
    // The two depth limits are separate. Each level of children adds an object and a list, so 40
    // levels nest about 80 values: under the limit of 128, but over the 32 allowed for children. A
    // hundred thousand levels hit the value limit first. An object whose name cannot be read is
    // reported by its position, as in L/children[0], or as GameObject at the root.
    const Case cases[] = {
        {"{ not json", "bad.json: not valid JSON", false},
        {R"({"children": 3})", "bad.json: root.children: expected a list", false},
        {R"({"components": [{"speed": 1}]})", "bad.json: root.components[0]", false},
        {R"({"name": "L", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\"",
         true},
        {R"({"name": "L", "components": [{"type": "Probe", "speed": "fast"}]})",
         "bad.json: L.components[0] (Probe).speed: expected a number", true},
        {R"({"name": "L", "components": [{"type": "Probe", "target": {"ref": "Gone"}}]})",
         "no object at \"Gone\"", true},
        {R"({"name": "L", "children": [{"name": 42}]})",
         "bad.json: L/children[0].name: expected a string, found number", true},
        {R"({"name": [], "children": [{"name": "C"}]})",
         "bad.json: GameObject.name: expected a string, found array", true},
        {ChildrenDeep(100'000), "bad.json: values nest more than 128 levels deep", false},
        {ChildrenDeep(40), "children nest more than 32 levels deep", false},
        {R"({"components": [{"type": "Probe", "label": )" + std::string(1'000'000, '[') +
             std::string(1'000'000, ']') + "}]}",
         "bad.json: values nest more than 128 levels deep", false},
    };
    for (const auto& c : cases) {
        // Cuts the trace to 100 characters, because some of these texts run to millions.
        SCOPED_TRACE(c.text.substr(0, 100));
        engine::Log::ClearHistory();
        auto prefab = DataPrefab::Parse(c.text, "bad.json");
        EXPECT_EQ(prefab != nullptr, c.loads);
        // Some errors, such as a reference to an object that is not there, can only be found while
        // building. Running both stages before reading the log makes the single error cover the
        // two together.
        if (prefab) prefab->Instantiate(nullptr);
        auto log = engine::Log::History();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].text.find(c.expectedInError), std::string::npos) << log[0].text;
    }
}

TEST_F(DataPrefabTest, AssetStoreCompletesOnTheNextFrame) {
    Write("level-1.json", R"({"name": "Level 1"})");
    Write("catalogue.json",
          R"({"entries": {"Assets/Prefabs/Level/Level 1.prefab": "level-1.json"}})");
    // The catalogue maps the long asset key to a file name in the store's directory, and lookups
    // answer with that file name.
    engine::AssetStore store(dir.path().string(), dir.File("catalogue.json"));
    ASSERT_TRUE(store.Initialize());

    // The placeholder tells a callback that has not run yet from one that ran with an empty list,
    // which is the answer for an unknown key.
    std::vector<std::string> found = {"unset"};
    std::vector<std::string> missing = {"unset"};
    engine::AssetLoadResult loaded;
    store.LoadResourceLocationsAsync("Assets/Prefabs/Level/Level 1.prefab",
                                     [&](std::vector<std::string> l) { found = l; });
    store.LoadResourceLocationsAsync("Assets/Prefabs/Level/Level 2.prefab",
                                     [&](std::vector<std::string> l) { missing = l; });
    store.LoadAssetAsync("Assets/Prefabs/Level/Level 1.prefab",
                         [&](engine::AssetLoadResult r) { loaded = r; });
    // Nothing may be delivered from inside the call itself, even though the file is already at
    // hand.
    EXPECT_EQ(found, (std::vector<std::string>{"unset"}));
    // A single frame delivers all three requests.
    Frames(1);
    EXPECT_EQ(found, (std::vector<std::string>{"level-1.json"}));
    EXPECT_TRUE(missing.empty());
    ASSERT_TRUE(loaded.succeeded);
    EXPECT_EQ(loaded.prefab->Instantiate(nullptr)->name(), "Level 1");
}

}  // namespace

namespace {

TEST_F(DataPrefabTest, InstanceOverridesReplaceFieldsAndResolveReferencesInTheOuterFile) {
    Write("gun.json", R"({"name": "Gun", "components": [{"type": "Probe", "speed": 3, "count": 2}],
                           "children": [{"name": "Muzzle", "components": [{"type": "Probe", "count": 9}]}]})");
    DataPrefab::SetAssetDirectory(dir.path().string());
    auto prefab = DataPrefab::Parse(R"({"name": "Level", "children": [
        {"name": "Target"},
        {"prefab": "gun.json", "name": "Gun A", "overrides": [
            {"type": "Probe", "fields": {"speed": 7.5, "target": {"ref": "Target"}}},
            {"path": "Muzzle", "type": "Probe", "fields": {"label": "tip"}},
            {"path": "Nowhere", "type": "Probe", "fields": {"label": "x"}}]}]})",
                                    "level.json");
    DataPrefab::SetAssetDirectory(PLUMORA_ASSET_DIR);
    ASSERT_TRUE(prefab);
    // Cleared after parsing, so the one error counted below must come from building the instance.
    engine::Log::ClearHistory();
    GameObject* level = prefab->Instantiate(nullptr);
    // An override without a path applies to the root of the instance. Its speed of 7.5 replaces
    // the template's 3.
    auto* gun = level->transform().Find("Gun A")->gameObject().GetComponent<Probe>();
    EXPECT_FLOAT_EQ(gun->speed, 7.5f);
    EXPECT_EQ(gun->count, 2);  // fields the override leaves alone keep the template's values
    // The gun has no child called Target, so this reference was looked up from Level, the root of
    // the file that wrote the override.
    ASSERT_TRUE(gun->target);
    EXPECT_EQ(gun->target->name(), "Target");
    // The override's path starts at the instance, so Muzzle there is Gun A/Muzzle when seen from
    // Level. Setting the label leaves the count of 9 alone.
    auto* muzzle = level->transform().Find("Gun A/Muzzle")->gameObject().GetComponent<Probe>();
    EXPECT_EQ(muzzle->label, "tip");
    EXPECT_EQ(muzzle->count, 9);
    auto log = engine::Log::History();
    // The override for Nowhere finds no component and is reported, without stopping the two before
    // it.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("no Probe at \"Nowhere\""), std::string::npos) << log[0].text;
}

// The same for what an instance's overrides name: an entry whose "path" is not a string is
// one error and is skipped; the others still apply, and the level builds.
TEST_F(DataPrefabTest, AnOverrideWhosePathIsNotAStringIsOneErrorAndSkipped) {
    Write("gun.json", R"({"name": "Gun", "components": [{"type": "Probe", "count": 2}],
                           "children": [{"name": "Muzzle", "components": [{"type": "Probe"}]}]})");
    DataPrefab::SetAssetDirectory(dir.path().string());
    auto prefab = DataPrefab::Parse(R"({"name": "Level", "children": [
        {"prefab": "gun.json", "name": "Gun A", "overrides": [
            {"path": ["Muzzle"], "type": "Probe", "fields": {"label": "x"}},
            {"path": "Muzzle", "type": "Probe", "fields": {"label": "tip"}}]}]})",
                                    "level.json");
    DataPrefab::SetAssetDirectory(PLUMORA_ASSET_DIR);
    ASSERT_TRUE(prefab);
    engine::Log::ClearHistory();
    GameObject* level = prefab->Instantiate(nullptr);
    ASSERT_NE(level, nullptr);
    auto* muzzle = level->transform().Find("Gun A/Muzzle")->gameObject().GetComponent<Probe>();
    // This value comes from the second entry, so the list is still followed after the bad one.
    EXPECT_EQ(muzzle->label, "tip");
    auto log = engine::Log::History();
    ASSERT_EQ(log.size(), 1u);
    // The error gives the file, the object's path in the tree and the entry's index in the list,
    // so the faulty override can be found among several.
    EXPECT_NE(log[0].text.find("level.json: Level/Gun A.overrides[0].path: expected a string"),
              std::string::npos)
        << log[0].text;
}

}  // namespace
