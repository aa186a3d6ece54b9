/*
 * Checks how a component singleton settles which instance counts. The first to wake is recorded, a
 * later one destroys its own object with its children, and once the recorded one is gone the next
 * can take its place. The tests read Probe's count of completed wakings together with the errors
 * the accessor leaves in the log.
 */
#include "kit/Singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

constexpr const char* kMissing = "==> Singleton doesnt exist!!! <==";

class Probe : public Kestrin::Singleton<Probe> {
public:
    int awakeBodies = 0;

protected:
    void Awake() override {
        // The base goes first because it marks a duplicate's object for destruction; the check
        // below then leaves before the count, so a duplicate stays at 0.
        Singleton::Awake();
        if (gameObject().isDestroying()) return;
        ++awakeBodies;
    }
};

class SingletonTest : public testing_support::EngineFixture {
protected:
    // The log history is shared by the whole process; emptied here, it lets MissingErrors count
    // this test's errors alone.
    SingletonTest() { engine::Log::ClearHistory(); }

    static int MissingErrors() {
        int count = 0;
        for (const auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error && line.text == kMissing) ++count;
        }
        return count;
    }
};

TEST_F(SingletonTest, ASecondOneDestroysItsOwnObjectAndTheFirstStays) {
    Probe* first = GameObject::Create("first")->AddComponent<Probe>();
    GameObject* second = GameObject::Create("second");
    GameObject::Create("child", &second->transform());
    Probe* duplicate = second->AddComponent<Probe>();

    EXPECT_TRUE(second->isDestroying());
    EXPECT_EQ(duplicate->awakeBodies, 0);
    // Destruction is only marked at first; a frame has to pass before the lookups stop finding the
    // object and its child.
    Frames(1);
    EXPECT_EQ(GameObject::FindIncludingInactive("second"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("child"), nullptr);
    EXPECT_EQ(Probe::Instant(), first);
    EXPECT_EQ(first->awakeBodies, 1);
    EXPECT_EQ(MissingErrors(), 0);
}

TEST_F(SingletonTest, ReadBeforeItWakesTheAccessorRecordsItAndItsWakingKeepsIt) {
    GameObject* go = GameObject::Create("manager");
    // On an inactive object the component does not wake when added, so the accessor is read before
    // anything is recorded.
    go->SetActive(false);
    Probe* probe = go->AddComponent<Probe>();

    EXPECT_EQ(Probe::Instant(), probe);
    // The accessor logs even though it finds the probe. The later read finds it recorded, so the
    // count stays at 1.
    EXPECT_EQ(MissingErrors(), 1);
    go->SetActive(true);
    EXPECT_FALSE(go->isDestroying());
    EXPECT_EQ(probe->awakeBodies, 1);
    EXPECT_EQ(Probe::Instant(), probe);
    EXPECT_EQ(MissingErrors(), 1);
}

TEST_F(SingletonTest, WithNoneTheAccessorLogsEachTimeAndAnswersNothing) {
    EXPECT_EQ(Probe::Instant(), nullptr);
    EXPECT_EQ(Probe::Instant(), nullptr);
    EXPECT_EQ(MissingErrors(), 2);
}

TEST_F(SingletonTest, OnceTheRecordedOneIsDestroyedTheNextOneTakesItsPlace) {
    GameObject* old = GameObject::Create("old");
    old->AddComponent<Probe>();
    GameObject::Destroy(old);
    Frames(1);
    // Recorded looks without logging, which is why the error count at the end can still be 0.
    EXPECT_EQ(Probe::Recorded(), nullptr);

    GameObject* next = GameObject::Create("next");
    Probe* probe = next->AddComponent<Probe>();
    EXPECT_FALSE(next->isDestroying());
    EXPECT_EQ(Probe::Instant(), probe);
    EXPECT_EQ(MissingErrors(), 0);
}

}  // namespace
