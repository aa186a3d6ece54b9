// The world brings into the simulation only what changed since its last look; these cases change
// a collider through something other than the collider itself (an ancestor, its object, a body
// that comes or goes) and check that the simulation follows.

#include <box2d/box2d.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::PhysicsLayers;
using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::MessageLog;

namespace {

class PhysicsWorld2DTest : public physics_test::PhysicsFixture {
protected:
    // root > holder > piece, a static 1 x 1 box at (2, 0).
    void BuildChain() {
        root_ = GameObject::Create("root");
        holder_ = GameObject::Create("holder", &root_->transform());
        piece_ = GameObject::Create("piece", &holder_->transform());
        piece_->transform().SetLocalPosition({2, 0});
        piece_->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        // This query also makes the world take the piece in at its first place, so the change a
        // test makes next has to be noticed as a change. ASSERT is possible here because the
        // function returns void.
        ASSERT_EQ(Found({2, 0}), "piece");
    }
    static std::string Found(Vec2 point) {
        engine::Collider2D* c = Physics2D::OverlapPoint(point);
        return c ? c->gameObject().name() : "";
    }

    GameObject* root_ = nullptr;
    GameObject* holder_ = nullptr;
    GameObject* piece_ = nullptr;
};

// One way to move the piece without touching it: change acts only on the objects above it, and
// nowAt tells where to look afterwards.
struct AncestorCase {
    const char* what;
    std::function<void(GameObject& root, GameObject& holder)> change;
    Vec2 nowAt;  // inside the piece after the change
};

TEST_F(PhysicsWorld2DTest, StaticColliderFollowsWhatItsAncestorsDo) {
    // The piece starts at (2, 0). A quarter turn of the holder takes it to (0, 2). Doubling the
    // root puts its centre at 4 and its side at 5, so 4.9 also proves that its size grew; at the
    // old size it would end at 4.5.
    const std::vector<AncestorCase> cases = {
        {"root moved",
         [](GameObject& r, GameObject&) {
             r.transform().SetPosition({0, 3});
         },
         {2, 3}},
        {"holder turned",
         [](GameObject&, GameObject& h) { h.transform().SetRotation(90); },
         {0, 2}},
        {"root scaled",
         [](GameObject& r, GameObject&) { r.transform().SetLocalScale(2.0f); },
         {4.9f, 0}},
        {"holder hung under a moved object",
         [](GameObject&, GameObject& h) {
             GameObject* other = GameObject::Create("other");
             other->transform().SetPosition({10, 0});
             // With false the holder keeps its local position, so the piece ends up at 10 + 2 =
             // 12.
             h.transform().SetParent(&other->transform(), false);
         },
         {12, 0}},
    };
    for (const AncestorCase& c : cases) {
        SCOPED_TRACE(c.what);
        BuildChain();
        c.change(*root_, *holder_);
        // Asked once before a step and once after, since both the query and the step have to bring
        // the change in.
        EXPECT_EQ(Found(c.nowAt), "piece");
        EXPECT_EQ(Found({2, 0}), "");
        Steps(1);
        EXPECT_EQ(Found(c.nowAt), "piece");
        // The next case builds its own chain, and a piece left over at (2, 0) or nowAt would
        // answer for it.
        GameObject::Destroy(root_);
        GameObject::Destroy(GameObject::Find("other"));
        Steps(1);
    }
}

TEST_F(PhysicsWorld2DTest, CollidersJoinABodyThatComesAboveThemAndLeaveItWhenItGoes) {
    Ground("ground", {0, -0.5f}, {20, 1});
    BuildChain();
    root_->transform().SetPosition({0, 3});
    // The box existed as a static collider before this; the body arrives on its parent and must
    // take it over.
    auto* body = holder_->AddComponent<Rigidbody2D>();
    Steps(60);
    auto* box = piece_->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), body);
    // The box is 1 high and the ground's top is at 0, so it has fallen from 3 to rest at 0.5.
    EXPECT_NEAR(piece_->transform().position().y, 0.5f, 0.02f);

    // Hung under a static object, the piece stays where it is put.
    GameObject* shelf = GameObject::Create("shelf");
    shelf->transform().SetPosition({6, 4});
    // The local position (2, 0) is kept, which puts the piece at (6, 4) + (2, 0) = (8, 4).
    piece_->transform().SetParent(&shelf->transform(), false);
    // Long enough for a piece still tied to a body to drop visibly away from the shelf.
    Steps(30);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(Found({8, 4}), "piece");
}

TEST_F(PhysicsWorld2DTest, ALayerChangeAloneRefiltersTheObjectsColliders) {
    GameObject* ground = Ground("ground", {0, -0.5f}, {20, 1});
    ground->SetLayer(PhysicsLayers::kGround);
    // Set before the ball lands and not touched again, so the layer change further down is the
    // only thing that can make it fall.
    PhysicsLayers::SetCollision(PhysicsLayers::kGround, PhysicsLayers::kHazard, false);
    GameObject* ball = Ball("ball", {0, 1}, 0.5f);
    Steps(60);
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    ball->SetLayer(PhysicsLayers::kHazard);
    // The ball may be asleep on the ground by now, and would then not start to fall.
    Body(ball).WakeUp();
    Steps(60);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(PhysicsWorld2DTest, DestroyingABodyOfManyCollidersEndsEachOfItsContacts) {
    GameObject* ground = Ground("ground", {0, -0.5f}, {40, 1});
    auto* log = ground->AddComponent<MessageLog>();
    // A plank of touching discs on one body, as a drawn line is.
    GameObject* plank = GameObject::Create("plank");
    plank->transform().SetPosition({0, 0.3f});
    plank->AddComponent<Rigidbody2D>();
    constexpr int kDiscs = 40;
    for (int i = 0; i < kDiscs; ++i) {
        auto* disc = plank->AddComponent<CircleCollider2D>();
        disc->SetRadius(0.25f);
        // Centres are 0.4 apart with radius 0.25, so neighbours overlap; the row runs from x = -8
        // to 7.6, well within the ground.
        disc->SetOffset({static_cast<float>(i) * 0.4f - 8.0f, 0});
    }
    Steps(30);
    // Taken while the plank rests, since this is the number of exit messages expected later.
    const int touching = world_.contactCount();
    // Guards the test itself: with few contacts the check on exits would show little.
    ASSERT_GT(touching, kDiscs / 2);
    // The ground has no Rigidbody2D but still counts as a body, and the 40 discs share one.
    ASSERT_EQ(world_.bodyCount(), 2);
    // Drops the enter messages, so that only what the destruction sends is compared.
    log->entries.clear();

    GameObject::Destroy(plank);
    Steps(1);
    // One exit for each contact, not one for the plank as a whole: the expected list repeats the
    // same text `touching` times.
    EXPECT_EQ(log->entries, std::vector<std::string>(touching, "CollisionExit plank"));
    EXPECT_EQ(world_.bodyCount(), 1);
    EXPECT_EQ(world_.contactCount(), 0);
}

}  // namespace

namespace {

// A pile of crates tumbling onto a ramp of two steps: enough contacts for their order to show.
class WorldRenewalTest : public physics_test::PhysicsFixture {
protected:
    // Makes 14 objects in a fixed order with fixed numbers, so two calls differ only in what the
    // world went through before. Each crate and ball starts a little to the right of the one
    // below, which makes the pile topple.
    std::vector<GameObject*> BuildPile() {
        std::vector<GameObject*> made{Ground("floor", {0, -1}, {20, 1}),
                                      Ground("step", {2, 0}, {4, 1})};
        for (int i = 0; i < 6; ++i) {
            made.push_back(Crate("crate" + std::to_string(i), {0.3f * i - 0.8f, 2.0f + 0.9f * i},
                                 {0.8f, 0.6f}));
            made.push_back(
                Ball("ball" + std::to_string(i), {0.5f * i - 1.0f, 6.0f + 0.7f * i}, 0.3f));
        }
        return made;
    }
    // The positions come back in the order of the pile, so two runs can be compared index by
    // index.
    std::vector<engine::Vec2> Settle(const std::vector<GameObject*>& pile) {
        Steps(120);
        std::vector<engine::Vec2> out;
        for (GameObject* go : pile)
            out.push_back(go->transform().position());
        return out;
    }
    void DestroyAll(const std::vector<GameObject*>& pile) {
        for (GameObject* go : pile)
            GameObject::Destroy(go);
        // Gives the world a frame with the objects gone before anything new is built.
        Steps(1);
    }
};

// The rebuilt pile must not feel anything of what was there before: an order or leftover kept by
// the emptied world would change the order of contacts, and with it the last bits of the result.
TEST_F(WorldRenewalTest, APileBuiltAgainAfterTheWorldEmptiedSettlesBitForBitTheSame) {
    auto first = BuildPile();
    auto firstEnd = Settle(first);
    DestroyAll(first);
    // Something else comes and goes in between, in another order.
    auto other = BuildPile();
    other.push_back(Ball("extra", {3, 3}, 0.5f));
    Steps(30);
    // Mixes the order in which objects are destroyed, by name only, so it is the same on every
    // run. "ball0" gives 5 + 48 = 53, remainder 2, and goes to the front; "crate0" gives 6 + 48 =
    // 54, remainder 0, and goes to the back.
    std::stable_partition(other.begin(), other.end(), [&](GameObject* go) {
        return (go->name().size() + go->name().back()) % 3;
    });
    DestroyAll(other);

    auto again = BuildPile();
    auto againEnd = Settle(again);
    ASSERT_EQ(firstEnd.size(), againEnd.size());
    for (size_t i = 0; i < firstEnd.size(); ++i) {
        // Exact comparison on purpose; a tolerance would hide the small drift this test looks for.
        EXPECT_EQ(firstEnd[i].x, againEnd[i].x) << i;
        EXPECT_EQ(firstEnd[i].y, againEnd[i].y) << i;
    }
}

}  // namespace

namespace {

class StepTimingTest : public physics_test::PhysicsFixture {};

// Box2D's own step profile would read the clock dozens of times a step; the program's timer
// stands in for the library's, so that profile stays 0, while the world times each step itself.
TEST_F(StepTimingTest, StepsAreTimedOnceEachAndBox2DsProfileReadsNoClock) {
    // A bare Box2D world beside the engine's, so its profile can be read directly.
    b2World raw(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2PolygonShape floor;
    floor.SetAsBox(20.0f, 0.5f);
    // A body definition is static unless told otherwise, so the floor needs no type and no
    // density.
    raw.CreateBody(&groundDef)->CreateFixture(&floor, 0.0f);
    b2CircleShape disc;
    disc.m_radius = 0.3f;
    for (int i = 0; i < 20; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.2f * i - 2.0f, 1.0f + 0.7f * i);
        // The one disc shape can serve all 20 bodies because CreateFixture clones it.
        raw.CreateBody(&def)->CreateFixture(&disc, 1.0f);
    }
    float profiled = 0.0f;
    for (int i = 0; i < 60; ++i) {
        raw.Step(kStep, 8, 3);
        const b2Profile& p = raw.GetProfile();
        // Adds up the parts of every step, so a single clock reading that got through in any of
        // the 60 would show in the sum.
        profiled += p.step + p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition +
                    p.broadphase + p.solveTOI;
    }
    // Exactly 0, not merely small: the falling discs give the solver real work, which a running
    // timer would measure.
    EXPECT_EQ(profiled, 0.0f);

    // Counted as a difference, so steps the world may have made earlier do not matter.
    const int64_t stepsBefore = world_.stepCount();
    Ground("floor", {0, -1}, {20, 1});
    for (int i = 0; i < 10; ++i)
        Ball("ball" + std::to_string(i), {0.3f * i - 1.5f, 1.0f + 0.5f * i}, 0.25f);
    Steps(30);
    // One step for each frame, as Steps promises.
    EXPECT_EQ(world_.stepCount() - stepsBefore, 30);
    // The world's own timing must still work although Box2D's timer reads nothing.
    EXPECT_GT(world_.stepSeconds(), 0.0);
}

}  // namespace
