/*
 * Steps the engine frame by frame and checks which components its passes visit and in what order.
 * The small components here report to one shared call list through `Note`. A test runs some frames
 * and then takes the list, which empties it, so the next comparison covers just the frames that
 * follow. Scene changes are made between frames, or in the middle of a pass through the hook in
 * `Updater`.
 */
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::ComponentPasses;
using engine::GameObject;

namespace {

// Points at the current fixture's list and is null outside a test, so `Note` may be called just
// while a fixture exists.
std::vector<std::string>* gCalls = nullptr;

void Note(const std::string& what) {
    gCalls->push_back(what);
}

// Only a picture: nothing to do per frame.
class Still : public Component {};

class StartOnly : public Component {
public:
    void Start() override { Note("start-only:Start"); }
};

class LateOnly : public Component {
public:
    void LateUpdate() override { Note("late-only:LateUpdate"); }
};

// Runs `onUpdate` from its Update, to change the scene in the middle of a pass.
class Updater : public Component {
public:
    explicit Updater(std::string id) : id_(std::move(id)) {}
    void Update() override {
        Note(id_ + ":Update");
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::string id_;
};

class ComponentPassesTest : public testing_support::EngineFixture {
protected:
    ComponentPassesTest() { gCalls = &calls; }
    ~ComponentPassesTest() override {
        // The base fixture is destroyed after this class's members, so the scene is emptied here,
        // while the list that `Note` writes to still exists.
        engine_.scenes().DestroyAll();
        gCalls = nullptr;
    }
    ComponentPasses& passes() { return engine_.scenes().passes(); }
    // Leaves an empty list behind.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

TEST_F(ComponentPassesTest, ComponentsWithNothingToDoAreNeverVisited) {
    GameObject* go = GameObject::Create("scenery");
    for (int i = 0; i < 50; ++i)
        go->AddComponent<Still>();
    go->AddComponent<StartOnly>();
    go->AddComponent<LateOnly>();
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Updater>("hidden");
    hidden->SetActive(false);

    Frames(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"start-only:Start", "late-only:LateUpdate"}));
    // Once started, the start-only component and the late-only one leave the Update pass; the
    // pictures and the inactive object were never on it.
    Frames(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"late-only:LateUpdate"}));
    // The call list cannot show this: a visited `Still` would write nothing. The pass's own count
    // proves that the fifty pictures are skipped.
    EXPECT_EQ(passes().lastVisited(ComponentPasses::kUpdate), 0u);
    EXPECT_EQ(passes().size(ComponentPasses::kLateUpdate), 1u);

    hidden->SetActive(true);
    Frames(1);
    // The Update pass comes before the LateUpdate pass, so "hidden" is first although its object
    // was created later.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"hidden:Update", "late-only:LateUpdate"}));
}

TEST_F(ComponentPassesTest, ChangesDuringAPassKeepCreationOrderAndCreatedOnesWait) {
    auto* first = GameObject::Create("a")->AddComponent<Updater>("a");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Updater>("b");
    b->SetActive(false);
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Updater>("c");
    // Gets the first frame out of the way and drops its calls, so that the next one shows just the
    // effect of the changes.
    Frames(1);
    TakeCalls();

    // a switches b on (later in creation order: it runs this pass), switches c off (it does not),
    // and creates d (its turn is the next frame).
    first->onUpdate = [&] {
        b->SetActive(true);
        c->SetActive(false);
        GameObject::Create("d")->AddComponent<Updater>("d");
        first->onUpdate = nullptr;
    };
    Frames(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a:Update", "b:Update"}));
    Frames(1);
    // The new object takes its place last, by creation order, and "c" stays off.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a:Update", "b:Update", "d:Update"}));
}

TEST_F(ComponentPassesTest, DestroyedAndDisabledComponentsLeaveThePasses) {
    auto* keeper = GameObject::Create("keeper")->AddComponent<Updater>("keeper");
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Updater>("doomed");
    auto* off = GameObject::Create("off")->AddComponent<Updater>("off");
    Frames(1);
    TakeCalls();

    // The keeper was created first, so it destroys "doomed" before that object's turn in the same
    // pass.
    keeper->onUpdate = [&] {
        GameObject::Destroy(doomed);
        keeper->onUpdate = nullptr;
    };
    off->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"keeper:Update"}));
    // Of the three components one is left: one was destroyed, and one was disabled on its own
    // while its object stayed active.
    EXPECT_EQ(passes().size(ComponentPasses::kUpdate), 1u);
}

TEST_F(ComponentPassesTest, ActiveInHierarchyFollowsAncestorsAndReparenting) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    GameObject* grandchild = GameObject::Create("grandchild", &child->transform());
    GameObject* elsewhere = GameObject::Create("elsewhere");
    elsewhere->SetActive(false);

    root->SetActive(false);
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // An object's own flag is separate from its ancestors' state. Switched off while the root is
    // off, the grandchild must stay off when the root comes back.
    grandchild->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    grandchild->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());

    // Moving under an inactive parent switches off the whole subtree without a SetActive call on
    // it; detaching it below brings it back, since its own flags never changed.
    child->transform().SetParent(&elsewhere->transform(), false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    child->transform().SetParent(nullptr, false);
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

}  // namespace
