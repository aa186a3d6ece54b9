/*
 * Checks the scene queries (overlaps, circle casts and raycasts) against a small static scene
 * whose distances can be worked out by hand. Most cases pass a layer mask or a filter and compare
 * the name of the collider found, with an empty name for a miss. No test here steps the
 * simulation: each builds objects and queries them at once, so the queries themselves have to pick
 * up new, moved, scaled and destroyed colliders.
 */
#include <string>
#include <vector>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Collider2D;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics2D;
using engine::PhysicsLayers;
using engine::Vec2;

namespace {

class Physics2DTest : public physics_test::PhysicsFixture {
protected:
    // A 2 x 2 no-draw box at the origin, a ground disc of radius 1 at (5, 0), a trigger box
    // at (10, 0), and a box on "Ignore Raycast" at (15, 0).
    void BuildScene() {
        GameObject* noDraw = Ground("noDraw", {0, 0}, {2, 2});
        noDraw->SetLayer(PhysicsLayers::kNoDraw);
        GameObject* disc = GameObject::Create("disc");
        disc->transform().SetPosition({5, 0});
        disc->AddComponent<engine::CircleCollider2D>()->SetRadius(1.0f);
        disc->SetLayer(PhysicsLayers::kGround);
        GameObject* sensor = Ground("sensor", {10, 0}, {2, 2});
        sensor->GetComponent<Collider2D>()->SetIsTrigger(true);
        GameObject* hidden = Ground("hidden", {15, 0}, {2, 2});
        hidden->SetLayer(PhysicsLayers::kIgnoreRaycast);
    }

    // Turns a miss into "", so hits and misses go through the same comparison and a failure prints
    // a name, not a pointer.
    static std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name() : ""; }
};

struct OverlapCase {
    Vec2 center;
    float radius;
    uint32_t mask;
    const char* expected;  // "" for nothing
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << "circle at " << c.center.x << ", " << c.center.y << " r " << c.radius << " mask "
        << c.mask << " -> \"" << c.expected << "\"";
}

class Physics2DOverlapTest : public Physics2DTest,
                             public ::testing::WithParamInterface<OverlapCase> {};

// Three routes to the same answer: a plain overlap, a cast that does not move and a filtered
// overlap must name the same collider for each case.
TEST_P(Physics2DOverlapTest, OverlapCircleAndStandingCircleCastAgree) {
    BuildScene();
    const OverlapCase& c = GetParam();
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle(c.center, c.radius, c.mask)), c.expected);
    // A cast with no direction tests the circle where it stands.
    engine::RaycastHit2D hit = Physics2D::CircleCast(c.center, c.radius, {0, 0}, 1.0f, c.mask);
    EXPECT_EQ(NameOf(hit.collider), c.expected);
    // A circle that already touches has travelled nothing, so distance and fraction must be
    // exactly 0; on a miss they are not looked at.
    if (hit) {
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.fraction, 0.0f);
    }
    // Accepts every collider, which leaves the mask as the only thing that can reject one.
    auto any = [](const Collider2D&) { return true; };
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst(c.center, c.radius, any, c.mask)), c.expected);
}

// Each mask comes from one layer, so several can be joined with |.
const uint32_t kNoDraw = LayerMask::FromLayer(PhysicsLayers::kNoDraw);
const uint32_t kGround = LayerMask::FromLayer(PhysicsLayers::kGround);
const uint32_t kDefault = LayerMask::FromLayer(PhysicsLayers::kDefault);

// The corner pair brackets the box corner at (1, 1): from (1.2, 1.2) it is 0.283 away, out of
// reach of radius 0.25, and from (1.15, 1.15) it is 0.212 away, within reach. Likewise (5.8, 0.8)
// is 1.13 from the disc's centre, more than 1 + 0.05.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics2DOverlapTest,
    ::testing::Values(OverlapCase{{0, 0}, 0.1f, kNoDraw, "noDraw"},      // inside
                      OverlapCase{{0, 0}, 0.1f, kGround, ""},            // wrong layer
                      OverlapCase{{1.05f, 0}, 0.1f, kNoDraw, "noDraw"},  // reaches over the side
                      OverlapCase{{1.15f, 0}, 0.1f, kNoDraw, ""},  // boxes overlap, shapes do not
                      OverlapCase{{1.2f, 1.2f}, 0.25f, kNoDraw, ""},          // past the corner
                      OverlapCase{{1.15f, 1.15f}, 0.25f, kNoDraw, "noDraw"},  // at the corner
                      OverlapCase{
                          {5.8f, 0.8f}, 0.05f, kGround, ""},  // in the disc's box, not in it
                      OverlapCase{{5.0f, 1.05f}, 0.1f, kGround, "disc"},
                      OverlapCase{{5.0f, 1.05f}, 0.1f, kGround | kNoDraw, "disc"},
                      OverlapCase{{10, 0}, 0.1f, kDefault, "sensor"},  // triggers count
                      OverlapCase{{10, 0}, 0.1f, kNoDraw | kGround, ""},
                      OverlapCase{{15, 0}, 0.1f, LayerMask::kDefaultRaycastLayers, ""},
                      OverlapCase{{15, 0}, 0.1f, LayerMask::kEverything, "hidden"}));

TEST_F(Physics2DTest, OverlapCircleAllListsEveryTouchedColliderInCreationOrder) {
    BuildScene();
    // The circle spans x from 0.9 to 4.1, so it reaches 0.1 into both the box, which ends at 1,
    // and the disc, which starts at 4.
    std::vector<Collider2D*> all =
        Physics2D::OverlapCircleAll({2.5f, 0}, 1.6f, LayerMask::kEverything);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NameOf(all[0]), "noDraw");
    EXPECT_EQ(NameOf(all[1]), "disc");
}

TEST_F(Physics2DTest, CircleCastStopsWhereTheCircleMeetsTheSurface) {
    BuildScene();
    // The direction has length 2 on purpose: distances must come out in world units, not in
    // multiples of the vector given.
    engine::RaycastHit2D hit = Physics2D::CircleCast({0, 5}, 0.5f, {0, -2}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit.collider), "noDraw");
    // From y = 5 the centre stops at 1.5, a radius above the box top at 1, so it travels 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    // The fraction is the travelled part of the allowed distance, 3.5 / 10.
    EXPECT_NEAR(hit.fraction, 0.35f, 0.001f);
    EXPECT_NEAR(hit.normal.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The hit point lies on the surface, not at the circle's centre.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);

    // Sideways into the disc, which is on another layer than the box behind it.
    hit = Physics2D::CircleCast({-3, 0}, 0.25f, {1, 0}, 20.0f, kGround);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit.collider), "disc");
    // Start to disc centre is 8, less both radii: 6.75. The box at the origin is on the way, but
    // the mask leaves it out.
    EXPECT_NEAR(hit.distance, 8.0f - 1.0f - 0.25f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    EXPECT_FALSE(Physics2D::CircleCast({0, 5}, 0.5f, {0, 1}, 10.0f));
    // The box needs 3.5 of travel, so a limit of 3 ends the cast short of it.
    EXPECT_FALSE(Physics2D::CircleCast({0, 5}, 0.5f, {0, -1}, 3.0f));
}

TEST_F(Physics2DTest, RaycastFindsTheNearestSurface) {
    BuildScene();
    engine::RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    hit = Physics2D::Raycast({-5, 0}, {1, 0}, 100.0f, kGround);
    EXPECT_EQ(NameOf(hit.collider), "disc");
    // From x = -5 to the disc's left side at x = 4, passing the masked-out box.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_EQ(NameOf(hit.collider), "noDraw");  // starts inside
    EXPECT_EQ(hit.distance, 0.0f);
}

// There is no step between a change and the query after it, so each query has to see the change by
// itself.
TEST_F(Physics2DTest, QueriesSeeWhatCodeChangedThisFrame) {
    GameObject* box = Ground("box", {0, 0}, {1, 1});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "box");
    box->transform().SetPosition({3, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 0})), "box");
    box->transform().SetLocalScale(4.0f);
    // Scaled by 4 about x = 3, the box spans 1 to 5, so 4.9 is just inside.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({4.9f, 0})), "box");
    GameObject::Destroy(box);
    // The destroyed box must be gone from queries at once, before a frame has run.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
}

// Only what the filter takes counts; of a long thick edge, the piece near the circle is found.
TEST_F(Physics2DTest, OverlapCircleFirstFindsATouchingColliderTheFilterTakes) {
    GameObject* sensor = Ground("sensor", {0, 0}, {2, 2});
    sensor->GetComponent<Collider2D>()->SetIsTrigger(true);
    Ground("solid", {0, 0}, {1, 1});
    GameObject* line = GameObject::Create("line");
    auto* edge = line->AddComponent<engine::EdgeCollider2D>();
    std::vector<Vec2> points;
    // 201 points make 200 short edges from x = 10 to x = 30, so a query has many pieces of one
    // collider to choose from.
    for (int i = 0; i <= 200; ++i)
        points.push_back({10.0f + 0.1f * i, 0.0f});
    edge->SetPoints(points);
    edge->SetEdgeRadius(0.1f);

    auto solid = [](const Collider2D& c) { return !c.isTrigger(); };
    auto none = [](const Collider2D&) { return false; };
    // The sensor also covers this spot and was made first; the search must go on past the collider
    // the filter refuses.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst({0, 0}, 0.1f, solid)), "solid");
    // The circle starts at x = 0.7, beyond the solid box's side at 0.5; only the sensor, which
    // ends at 1, is touched.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst({0.8f, 0}, 0.1f, solid)), "");
    EXPECT_EQ(Physics2D::OverlapCircleFirst({0, 0}, 0.1f, none), nullptr);
    // Edge radius and circle radius together reach 0.2, so 0.15 above the line touches and 0.25
    // does not. The same pair is tried past the end at x = 30.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst({25.0f, 0.15f}, 0.1f, solid)), "line");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst({25.0f, 0.25f}, 0.1f, solid)), "");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst({30.15f, 0}, 0.1f, solid)), "line");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircleFirst({30.25f, 0}, 0.1f, solid)), "");
}

TEST_F(Physics2DTest, ThickEdgeIsFoundWithinItsRadius) {
    GameObject* line = GameObject::Create("line");
    auto* edge = line->AddComponent<engine::EdgeCollider2D>();
    edge->SetPoints({{-2, 0}, {0, 0}, {2, 1}});
    edge->SetEdgeRadius(0.15f);
    // The reach is 0.15 + 0.1 = 0.25, which lies between the two heights tried, 0.2 and 0.3.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({-1, 0.2f}, 0.1f)), "line");
    EXPECT_EQ(Physics2D::OverlapCircle({-1, 0.3f}, 0.1f), nullptr);
    engine::RaycastHit2D hit = Physics2D::Raycast({-1, 3}, {0, -1});
    // The ray stops at the thickened surface, y = 0.15, not at the line itself.
    EXPECT_NEAR(hit.distance, 3.0f - 0.15f, 0.01f);
}

TEST_F(Physics2DTest, ColliderPointAndBoundsFollowItsShape) {
    // Centre (1, 2) and size 2 x 4 give a box from (0, 0) to (2, 4); the points and bounds below
    // follow from that.
    GameObject* box = Ground("box", {1, 2}, {2, 4});
    auto* collider = box->GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(collider->OverlapPoint({1.9f, 3.9f}));
    EXPECT_FALSE(collider->OverlapPoint({2.1f, 2.0f}));
    engine::Bounds2D b = collider->bounds();
    EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 4.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 2.0f, 1e-4f);
}

}  // namespace
