/*
 * Drives small object hierarchies frame by frame and checks the order in which component callbacks
 * arrive, plus lookup, scene loading and parented transforms. Recorder components append each
 * callback to one list owned by the fixture and reached through a file-level pointer. A test acts,
 * takes the list, which empties it, and compares it with the expected sequence. Create,
 * AddComponent and SetActive take effect at once, while Destroy and LoadScene wait for the end of
 * a frame, so many checks depend on whether Frames has run yet.
 */
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::GameObject;

namespace {

// Points at the running fixture's list. Note dereferences it without a check, so it must be set
// before the first Recorder is added and stay set until the last one is gone.
std::vector<std::string>* gCalls = nullptr;

// Records every callback as "name:Callback".
class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Runs after the "Update" entry is noted, so whatever the hook creates is logged behind
        // it. An empty hook is skipped.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;

private:
    void Note(const char* what) { gCalls->push_back(id_ + ":" + what); }
    std::string id_;
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    LifecycleTest() { gCalls = &calls; }
    // Objects are destroyed here rather than left to the base class, because their OnDisable and
    // OnDestroy still write through gCalls into a member that dies before the base does.
    ~LifecycleTest() override {
        engine_.scenes().DestroyAll();
        gCalls = nullptr;
    }
    // Leaves the list empty, so the next comparison sees just the calls made since this one.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateAndUpdate) {
    GameObject::Create("a")->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // Two frames of 1/60 s hold one fixed step of 0.02 s.
    Frames(2);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate",
                                                     "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// The first frame gets the Start calls of both objects out of the way, and its log is thrown away.
// The second frame is the one under test.
TEST_F(LifecycleTest, ObjectCreatedInUpdateStartsNextFrameAndDestroyedOneGoesAtFrameEnd) {
    auto* spawner = GameObject::Create("spawner")->AddComponent<Recorder>("s");
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>("v");
    Frames(1);
    TakeCalls();

    spawner->onUpdate = [&] {
        spawner->onUpdate = nullptr;
        GameObject::Create("child")->AddComponent<Recorder>("c");
        GameObject* doomed = GameObject::Create("doomed");
        doomed->AddComponent<Recorder>("d");
        // Destroy only marks the object. It was awake and enabled already, so it gets OnDisable
        // and OnDestroy at the frame's end, but no Start. The two ends come in the order of the
        // Destroy calls: "d" before "v".
        GameObject::Destroy(doomed);
        GameObject::Destroy(victim);
    };
    Frames(1);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{
                  "s:FixedUpdate", "v:FixedUpdate", "s:Update", "c:Awake", "c:OnEnable", "d:Awake",
                  "d:OnEnable",
                  // the victim was destroyed before its turn: no Update, no LateUpdate
                  "s:LateUpdate", "d:OnDisable", "d:OnDestroy", "v:OnDisable", "v:OnDestroy"}));
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);

    // Fixed steps by the numbers: 1/60 s is less than 0.02 s, so frame one has none. Frame two
    // reaches 0.0333 s, takes one and keeps 0.0133 s. This third frame reaches 0.03 s and takes
    // one more. Start comes right before the child's own first callback, hence after
    // "s:FixedUpdate".
    Frames(1);  // the new child's first frame (this one also holds a fixed step)
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"s:FixedUpdate", "c:Start", "c:FixedUpdate", "s:Update",
                                        "c:Update", "s:LateUpdate", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivationCallDisableAndEnableThroughTheHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>("p");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>("c");
    GameObject* hidden = GameObject::Create("hidden", &parent->transform());
    // Must come before AddComponent: on an active object the component would wake at once, and the
    // late Awake could not be seen.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("h");  // not awake while inactive
    TakeCalls();

    // The hidden object is missing from the expected calls because its component has not been
    // enabled yet. The parent is told before the child.
    parent->SetActive(false);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by the parent's, which is why the parent's return brings
    // it back without a call on the child.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // The parent's reactivation alone does not wake this object, as its own flag is still false.
    // Its first activation gives Awake and then OnEnable.
    hidden->SetActive(true);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"p:OnEnable", "c:OnEnable", "h:Awake", "h:OnEnable"}));
}

TEST_F(LifecycleTest, ReferencesTurnEmptyOnlyWhenTheObjectIsRemoved) {
    GameObject* go = GameObject::Create("thing");
    engine::Ref<GameObject> ref(go);
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindByPathAndByComponentType) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("panel", &canvas->transform());
    GameObject* button = GameObject::Create("button", &panel->transform());
    auto* recorder = button->AddComponent<Recorder>("b");
    // A path may start below the root, so "panel/button" finds the same object as the full path.
    EXPECT_EQ(GameObject::Find("panel/button"), button);
    EXPECT_EQ(GameObject::Find("Canvas/panel/button"), button);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), recorder);
    // Switching off the panel hides the button beneath it from the plain searches, though the
    // button's own flag stays set. The variants that include inactive objects still find it.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("button"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("button"), button);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), recorder);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsThatSurvive) {
    auto& scenes = engine_.scenes();
    // A scene is an index, a name and a function that builds its objects when the scene loads.
    scenes.RegisterScene(0, "Loading", [] { GameObject::Create("loadingThing"); });
    scenes.RegisterScene(1, "Main", [] { GameObject::Create("mainThing"); });
    ASSERT_TRUE(scenes.LoadSceneNow(0));
    // Marked after scene 0 has loaded, so that the change to scene 1 is what it has to survive.
    GameObject::DontDestroyOnLoad(GameObject::Create("keeper"));
    scenes.LoadScene(1);
    EXPECT_NE(GameObject::Find("loadingThing"), nullptr);  // the load waits for the frame's end
    Frames(1);
    EXPECT_EQ(GameObject::Find("loadingThing"), nullptr);
    EXPECT_NE(GameObject::Find("mainThing"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(scenes.activeSceneName(), "Main");
    // No scene is registered under 7, and the request reports that by its result.
    EXPECT_FALSE(scenes.LoadScene(7));
}

TEST_F(LifecycleTest, WorldTransformFollowsParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({2, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale(2);
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent's (2, 0), giving (2, 2).
    EXPECT_NEAR(child->transform().position().x, 2.0f, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 2.0f, 1e-5);
    // With true the world pose is kept, so the local values take over what the parent contributed:
    // position (2, 2), scale 2, rotation 90.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition().y, 2.0f, 1e-5);
    EXPECT_NEAR(child->transform().localScale().x, 2.0f, 1e-5);
    EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-5);
}

}  // namespace
