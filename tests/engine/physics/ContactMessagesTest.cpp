/*
 * Checks which trigger and collision messages reach which objects, in what order and how often,
 * also when a handler removes one of the pieces involved. MessageLog components write each message
 * with the other object's name, and the tests compare these lists after a number of fixed steps.
 * Enters and stays arrive during a step, while switching off a collider or changing it to a
 * trigger sends the exit inside that very call. The last tests cover the mask that tells which
 * messages a component type handles.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Collider2D;
using engine::GameObject;
using engine::Vec2;
using physics_test::MessageLog;
using Entries = std::vector<std::string>;

namespace {

class ContactMessagesTest : public physics_test::PhysicsFixture {
protected:
    // Builds the box as ordinary ground first and then turns it into a trigger, so it blocks
    // nothing.
    GameObject* Trigger(const std::string& name, Vec2 center, Vec2 size) {
        GameObject* go = Ground(name, center, size);
        go->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        return go;
    }
    // A ball flying along +x without gravity.
    GameObject* Flyer(Vec2 from, float speed) {
        GameObject* ball = Ball("ball", from, 0.25f);
        // Without gravity the ball keeps its height and speed, so the number of steps it spends in
        // a trigger can be worked out.
        Body(ball).SetGravityScale(0.0f);
        Body(ball).SetVelocity({speed, 0});
        return ball;
    }
};

TEST_F(ContactMessagesTest, BodyPassingThroughTriggerGetsEnterThenExitOnce) {
    GameObject* gate = Trigger("gate", {0, 0}, {1, 1});
    GameObject* ball = Flyer({-3, 0}, 5.0f);
    auto* ballLog = ball->AddComponent<MessageLog>();
    auto* gateLog = gate->AddComponent<MessageLog>();
    // The ball goes from x = -3 to 4.5 and so passes the gate completely.
    Steps(75);  // 1.5 s: 7.5 m

    // Both sides get the messages, each naming the other object.
    EXPECT_EQ(ballLog->WithoutStays(), (Entries{"TriggerEnter gate", "TriggerExit gate"}));
    EXPECT_EQ(gateLog->WithoutStays(), (Entries{"TriggerEnter ball", "TriggerExit ball"}));
    // Stays come only between the two, one per step of overlap (1.5 m at 0.1 m per step).
    const Entries& all = ballLog->entries;
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front(), "TriggerEnter gate");
    EXPECT_EQ(all.back(), "TriggerExit gate");
    // The ball overlaps from x = -0.75 to 0.75, gate half-width plus radius. That is about 15
    // steps, the first of which gives the enter and the other 14 the stays. The tolerance of one
    // allows for where the steps fall at the edges.
    EXPECT_NEAR(static_cast<double>(all.size() - 2), 14.0, 1.0);
}

TEST_F(ContactMessagesTest, TriggerStayArrivesEveryStepWhileOverlapping) {
    GameObject* zone = Trigger("zone", {0, 0}, {4, 4});
    GameObject* ball = Flyer({0, 0}, 0.0f);
    auto* log = ball->AddComponent<MessageLog>();
    Steps(1);
    // The step that brings the enter brings no stay. After that each step adds one: 1 + 10 = 11,
    // and 100 more make 111.
    EXPECT_EQ(log->entries, (Entries{"TriggerEnter zone"}));
    Steps(10);
    EXPECT_EQ(log->entries.size(), 11u);
    EXPECT_EQ(log->entries.back(), "TriggerStay zone");
    // Sleeping does not end the overlap.
    Steps(100);
    // A body at rest for this long may fall asleep in the physics, yet the stays must go on.
    EXPECT_EQ(log->entries.size(), 111u);
    (void)zone;
}

TEST_F(ContactMessagesTest, CollisionEnterTellsTheOtherObjectAndTheImpactVelocity) {
    const float h = 5.0f;
    GameObject* ground = Ground("ground", {0, -0.5f}, {20, 1});
    ground->SetTag("Ground");
    ground->SetLayer(engine::PhysicsLayers::kGround);
    // Half a metre above h, because the centre starts one radius higher than the lowest point,
    // which is what falls through h.
    GameObject* ball = Ball("ball", {0, h + 0.5f}, 0.5f);
    ball->SetTag("NORMALCAR");
    auto* ballLog = ball->AddComponent<MessageLog>();
    auto* groundLog = ground->AddComponent<MessageLog>();
    Steps(100);

    ASSERT_EQ(ballLog->enters.size(), 1u);
    const engine::Collision2D& hit = ballLog->enters[0];
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.gameObject->tag(), "Ground");
    EXPECT_EQ(hit.gameObject->layer(), engine::PhysicsLayers::kGround);
    // Seen from the receiver, collider is the other side's piece and otherCollider is its own. The
    // names are easy to swap.
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(hit.otherCollider, ball->GetComponent<Collider2D>());
    // Ground minus ball: the ball comes down at sqrt(2 g h), so the ground rises at it.
    float impact = std::sqrt(2.0f * 9.81f * h);
    // With h = 5 the impact speed is sqrt(98.1), about 9.9. The 3 percent margin takes up the
    // error of stepping in time.
    EXPECT_NEAR(hit.relativeVelocity.y, impact, impact * 0.03f);
    EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);
    ASSERT_FALSE(hit.contacts.empty());
    // The ground's centre is at -0.5 with height 1, so its surface, where they touch, is at 0.
    EXPECT_NEAR(hit.contacts[0].y, 0.0f, 0.02f);

    ASSERT_EQ(groundLog->enters.size(), 1u);
    EXPECT_EQ(groundLog->enters[0].gameObject->tag(), "NORMALCAR");
    // The ground's message has the opposite sign, since the velocity is given as the other side
    // minus the receiver.
    EXPECT_NEAR(groundLog->enters[0].relativeVelocity.y, -impact, impact * 0.03f);
}

TEST_F(ContactMessagesTest, ChildColliderMessagesAlsoReachTheBodysObject) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* car = Crate("car", {0, 2}, {2, 0.5f});
    GameObject* roof = GameObject::Create("roof", &car->transform());
    // Despite its name the piece hangs below the car. When the car rests at y = 0.25, this trigger
    // is at -0.25, inside the ground, so it enters and does not leave again.
    roof->transform().SetLocalPosition({0, -0.5f});
    roof->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.2f});
    roof->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* carLog = car->AddComponent<MessageLog>();
    auto* roofLog = roof->AddComponent<MessageLog>();
    Steps(100);

    EXPECT_EQ(roof->GetComponent<Collider2D>()->attachedRigidbody(), &Body(car));
    EXPECT_EQ(roofLog->WithoutStays(), (Entries{"TriggerEnter ground"}));
    // The car's object hears its own collision and its child's trigger.
    Entries carEntries = carLog->WithoutStays();
    // The car's log holds messages of two colliders, so the test looks for both entries and leaves
    // their order open.
    EXPECT_NE(std::find(carEntries.begin(), carEntries.end(), "TriggerEnter ground"),
              carEntries.end());
    EXPECT_NE(std::find(carEntries.begin(), carEntries.end(), "CollisionEnter ground"),
              carEntries.end());
}

TEST_F(ContactMessagesTest, EntersOfOneStepComeInColliderCreationOrder) {
    // Created in this order but placed the other way round along x.
    Trigger("first", {0.2f, 0}, {1, 1});
    Trigger("second", {0, 0}, {1, 1});
    Trigger("third", {-0.2f, 0}, {1, 1});
    GameObject* ball = Flyer({0, 0}, 0.0f);
    auto* log = ball->AddComponent<MessageLog>();
    Steps(1);
    EXPECT_EQ(log->entries,
              (Entries{"TriggerEnter first", "TriggerEnter second", "TriggerEnter third"}));
}

// What the ball's handler removes in the middle of its own CollisionEnter. "Own" means the ball's
// side and "other" the ground's.
enum class Removal {
    DisableOwnCollider,
    DestroyOwnCollider,
    DestroyOwnObject,
    DisableOther,
    DeactivateOther
};

// The complete logs of both sides for one removal, so an extra or repeated message fails the test
// as well as a lacking one.
struct RemovalCase {
    Removal removal;
    Entries groundHears;
    Entries ballHears;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << "removal " << static_cast<int>(c.removal);
}

// Takes the Trigger and Flyer helpers and the fixture from ContactMessagesTest and adds the
// removal as parameter.
class RemovalInMessageTest : public ContactMessagesTest,
                             public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalInMessageTest, RemovingACollidingPieceInsideCollisionEnterIsSafe) {
    GameObject* ground = Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("ball", {0, 2}, 0.5f);
    auto* groundLog = ground->AddComponent<MessageLog>();
    auto* ballLog = ball->AddComponent<MessageLog>();
    Entries ballHeard;
    // A copy outside the component is needed because in one case the ball and its log are
    // destroyed before the checks run.
    ballLog->copyTo = &ballHeard;
    const RemovalCase& test = GetParam();
    // Captures locals by reference, which holds because the steps that call it run inside this
    // test.
    ballLog->onCollisionEnter = [&](const engine::Collision2D& c) {
        switch (test.removal) {
            case Removal::DisableOwnCollider:
                c.otherCollider->SetEnabled(false);
                break;
            case Removal::DestroyOwnCollider:
                GameObject::Destroy(c.otherCollider);
                break;
            case Removal::DestroyOwnObject:
                GameObject::Destroy(ball);
                break;
            case Removal::DisableOther:
                c.collider->SetEnabled(false);
                break;
            case Removal::DeactivateOther:
                // Deactivating the ground also silences its own MessageLog. That is why this case
                // expects the ground to hear the enter but no exit.
                c.gameObject->SetActive(false);
                break;
        }
    };
    Steps(100);

    // Each side hears the end of the touch once, unless it was switched off itself.
    EXPECT_EQ(groundLog->entries, test.groundHears);
    EXPECT_EQ(ballHeard, test.ballHears);
    // In the skipped case the ball no longer exists, so the pointer must not be used.
    if (test.removal != Removal::DestroyOwnObject) {
        // The ground reaches down to -1, so a centre below that means the ball fell through.
        EXPECT_LT(ball->transform().position().y, -1.0f);  // nothing holds the ball any more
    }
}

// The usual outcome, one enter and one exit per side. The cases that differ spell out their
// shorter list in the table.
const Entries kGroundBoth{"CollisionEnter ball", "CollisionExit ball"};
const Entries kBallBoth{"CollisionEnter ground", "CollisionExit ground"};

// Only a side whose whole object is destroyed or deactivated misses its exit. Disabling or
// destroying just the collider leaves the object's log listening.
INSTANTIATE_TEST_SUITE_P(
    All, RemovalInMessageTest,
    ::testing::Values(RemovalCase{Removal::DisableOwnCollider, kGroundBoth, kBallBoth},
                      RemovalCase{Removal::DestroyOwnCollider, kGroundBoth, kBallBoth},
                      RemovalCase{
                          Removal::DestroyOwnObject, kGroundBoth, {"CollisionEnter ground"}},
                      RemovalCase{Removal::DisableOther, kGroundBoth, kBallBoth},
                      RemovalCase{Removal::DeactivateOther, {"CollisionEnter ball"}, kBallBoth}));

TEST_F(ContactMessagesTest, DestroyingAnObjectInsideATriggerMessageIsSafe) {
    GameObject* zone = Trigger("zone", {0, 0}, {4, 4});
    auto* zoneLog = zone->AddComponent<MessageLog>();
    std::vector<GameObject*> balls;
    // Centres at x = -1, 0 and 1 with radius 0.25 lie well inside the 4 by 4 zone, so all of them
    // enter in the first step.
    for (int i = 0; i < 3; ++i)
        balls.push_back(Flyer({-1.0f + i, 0}, 0.0f));
    // The first ball destroys all three when it enters; the others' messages may not crash.
    struct Destroyer : engine::Component {
        std::vector<GameObject*>* targets = nullptr;
        void OnTriggerEnter2D(Collider2D&) override {
            // The pointers stay valid through the loop although the receiver is among them,
            // because Destroy removes objects later, not in the call.
            for (GameObject* go : *targets)
                GameObject::Destroy(go);
        }
    };
    balls[0]->AddComponent<Destroyer>()->targets = &balls;
    Steps(3);
    Entries without = zoneLog->WithoutStays();
    // The zone survives and keeps a full account: one enter and one exit per ball, even for balls
    // that were destroyed by another's message.
    EXPECT_EQ(std::count(without.begin(), without.end(), "TriggerEnter ball"), 3);
    EXPECT_EQ(std::count(without.begin(), without.end(), "TriggerExit ball"), 3);
}

TEST_F(ContactMessagesTest, DisablingATouchingColliderSendsTheExitAtOnce) {
    GameObject* zone = Trigger("zone", {0, 0}, {4, 4});
    GameObject* ball = Flyer({0, 0}, 0.0f);
    auto* ballLog = ball->AddComponent<MessageLog>();
    Steps(2);
    zone->GetComponent<Collider2D>()->SetEnabled(false);
    // Checked with no step in between, so the exit must have come from SetEnabled itself.
    EXPECT_EQ(ballLog->WithoutStays(), (Entries{"TriggerEnter zone", "TriggerExit zone"}));
    Steps(3);
    zone->GetComponent<Collider2D>()->SetEnabled(true);
    // Enabling works differently from disabling: the new enter is found by the next step.
    Steps(1);
    EXPECT_EQ(ballLog->WithoutStays(),
              (Entries{"TriggerEnter zone", "TriggerExit zone", "TriggerEnter zone"}));
}

TEST_F(ContactMessagesTest, TurningACollidingBodyIntoATriggerEndsTheCollision) {
    GameObject* ground = Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* box = Crate("box", {0, 0.5f}, {1, 1});
    auto* log = ground->AddComponent<MessageLog>();
    Steps(20);
    // Twenty steps of resting leave a single entry, which also shows that this log does not write
    // down collision stays.
    ASSERT_EQ(log->entries, (Entries{"CollisionEnter box"}));
    // The collision ends within the call, and the overlap that remains is reported as a trigger
    // enter by the next step. The box still overlaps the ground then, having had no time to fall
    // out of it.
    box->GetComponent<Collider2D>()->SetIsTrigger(true);
    EXPECT_EQ(log->entries, (Entries{"CollisionEnter box", "CollisionExit box"}));
    Steps(1);
    EXPECT_EQ(log->entries,
              (Entries{"CollisionEnter box", "CollisionExit box", "TriggerEnter box"}));
}

// Hears the enter of a trigger and nothing else; the derived one also the end of a collision.
class EnterCounter : public engine::Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    int enters = 0;
};
// Overrides one more message and inherits the other, to show that inherited overrides count toward
// the mask.
class EnterAndExitCounter : public EnterCounter {
public:
    void OnCollisionExit2D(const engine::Collision2D&) override { ++exits; }
    int exits = 0;
};

TEST_F(ContactMessagesTest, ATypeIsKnownToHandleTheMessagesItOverrides) {
    namespace cb = engine::ComponentCallbacks;
    // The mask is worked out from the type alone; no instance is needed.
    EXPECT_EQ(cb::Of<EnterCounter>(), cb::kTriggerEnter);
    EXPECT_EQ(cb::Of<EnterAndExitCounter>(), cb::kTriggerEnter | cb::kCollisionExit);
    EXPECT_EQ(cb::Of<MessageLog>(), cb::kTriggerEnter | cb::kTriggerStay | cb::kTriggerExit |
                                        cb::kCollisionEnter | cb::kCollisionExit);
    // Start and the three update callbacks are masked out first, so the check says nothing about
    // them. Of the remaining callbacks the collider type must handle none.
    EXPECT_EQ(cb::Of<engine::BoxCollider2D>() &
                  (cb::kAll & ~cb::kStart & ~cb::kFixedUpdate & ~cb::kUpdate & ~cb::kLateUpdate),
              0);
}

// Messages skip what would ignore them; a component made without its type at hand is taken to
// handle everything, so it hears its messages too. A collider on a child that handles nothing
// still tells its body's object.
TEST_F(ContactMessagesTest, MessagesReachTheirHandlersHoweverTheyWereMade) {
    Trigger("zone", {0, 0}, {4, 4});
    GameObject* ball = Flyer({0, 0}, 0.0f);
    // The sensor has a collider but no handler of its own. It shares the ball's body, so its
    // contacts are passed to the ball's components.
    GameObject* sensor = GameObject::Create("sensor", &ball->transform());
    sensor->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
    auto* typed = ball->AddComponent<EnterCounter>();
    // Hands the component over as a plain Component pointer, so AddComponent cannot see the real
    // type. The cast back is valid because the object was created as an EnterCounter.
    auto* untyped = static_cast<EnterCounter*>(
        ball->AddComponent(std::unique_ptr<engine::Component>(new EnterCounter)));
    auto* both = ball->AddComponent<EnterAndExitCounter>();
    Steps(5);
    // The ball's own collider and the sensor's each enter the zone once.
    EXPECT_EQ(typed->enters, 2);
    EXPECT_EQ(untyped->enters, 2);
    EXPECT_EQ(both->enters, 2);
    // The zone is a trigger and blocks nothing, so no collision starts and none can end.
    EXPECT_EQ(both->exits, 0);
    // With the type unknown the mask falls back to everything, so no message is skipped by
    // mistake.
    EXPECT_EQ(untyped->callbacks(), engine::ComponentCallbacks::kAll);
}

}  // namespace
