/*
 * Cannon barrels and their balls are tested here in a small world built in code. A barrel gets its
 * ball prefab, muzzle object and power, a frame lets it set itself up, and then a shot comes from
 * `Play()` through the shared `GameController::OnPlay` list or from a direct `FireCannon()`. Fired
 * balls are found as children of `directionHead`, and the fixture's sound counts confirm the
 * number of shots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CanonBall.h"
#include "game/CanonBarrel.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::Vec2;

// A ball of 1 kg and radius 0.2 with a spinning picture, built in code.
class BallTemplate : public engine::Prefab {
public:
    GameObject* Instantiate(engine::Transform* parent) const override {
        GameObject* root = GameObject::Create("cannon_ball", parent);
        // The root stays inactive until body, collider and picture are in place, so the ball
        // becomes active only as a whole.
        root->SetActive(false);
        auto* body = root->AddComponent<engine::Rigidbody2D>();
        body->SetMass(1.0f);
        root->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
        auto* ball = root->AddComponent<CanonBall>();
        ball->ball.reset(GameObject::Create("ball", &root->transform()));
        root->SetActive(true);
        return root;
    }
};

class CannonTest : public HazardFixture {
protected:
    // A barrel at `position` turned by `rotation` degrees, with 1.6 m of art along its up axis.
    CanonBarrel* Barrel(bool autoFire, Vec2 position = {}, float rotation = 0.0f) {
        GameObject* go = GameObject::Create("cannon_body");
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
        GameObject* art = GameObject::Create("art", &go->transform());
        art->transform().SetLocalRotation(90.0f);
        // The art is turned 90 degrees, so its 1.6 m side lies along the barrel's up axis. Half of
        // that, 0.8 m, is the muzzle height the first test expects.
        art->AddComponent<engine::SpriteRenderer>()->size = {1.6f, 0.8f};
        art->GetComponent<engine::SpriteRenderer>()->drawMode = engine::SpriteDrawMode::Tiled;
        auto* barrel = go->AddComponent<CanonBarrel>();
        barrel->ballPrefab = std::make_shared<BallTemplate>();
        barrel->directionHead.reset(GameObject::Create("directionHead", &go->transform()));
        barrel->firePower = 500.0f;
        barrel->isAutoFireAfterDraw = autoFire;
        return barrel;
    }
    // Works because a fired ball is made as a child of the muzzle object.
    static int BallsOf(CanonBarrel* barrel) {
        return barrel->directionHead->transform().childCount();
    }
};

TEST_F(CannonTest, PutsTheMuzzleAtTheEndOfTheBarrelOnTheFirstFrame) {
    CanonBarrel* barrel = Barrel(false);
    Frames(1);
    EXPECT_EQ(barrel->directionHead->transform().localPosition(), (Vec2{0.0f, 0.8f}));
}

TEST_F(CannonTest, AutoFireBarrelFiresOnceWhenPlayStartsAndNotBefore) {
    CanonBarrel* barrel = Barrel(true);
    Frames(30);
    EXPECT_EQ(BallsOf(barrel), 0);

    Play();
    EXPECT_EQ(BallsOf(barrel), 1);
    // 25 steps of 0.02 s are half a second, time enough for a wrongly repeated shot to show.
    Steps(25);
    EXPECT_EQ(BallsOf(barrel), 1);
    EXPECT_EQ(Plays("Cannon"), 1);
}

TEST_F(CannonTest, BarrelOfARestartedLevelSubscribesAgainAfterTheListIsCleared) {
    CanonBarrel* first = Barrel(true);
    Frames(1);
    Play();
    ASSERT_EQ(BallsOf(first), 1);

    // A restart: the level object goes, the controller clears OnPlay, a new level loads.
    GameObject::Destroy(&first->gameObject());
    GameController::OnPlay.Clear();
    game_->SetState(GameState::WAITDRAW);
    Frames(1);
    CanonBarrel* second = Barrel(true);
    Frames(1);
    // One entry, not zero or two: the new barrel joined after `Clear()`, and nothing of the first
    // one is left.
    EXPECT_EQ(GameController::OnPlay.Count(), 1u);

    Play();
    EXPECT_EQ(BallsOf(second), 1);
    EXPECT_EQ(Plays("Cannon"), 2);
}

TEST_F(CannonTest, DisabledOrDestroyedBarrelLeavesTheListAndWithoutAutoFireNeverJoins) {
    CanonBarrel* destroyed = Barrel(true);
    CanonBarrel* disabled = Barrel(true);
    Barrel(false);
    Frames(1);
    // Three barrels exist, but the one without auto fire does not subscribe.
    EXPECT_EQ(GameController::OnPlay.Count(), 2u);

    GameObject::Destroy(&destroyed->gameObject());
    disabled->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(GameController::OnPlay.Count(), 0u);
    Play();
    EXPECT_EQ(Plays("Cannon"), 0);
}

TEST_F(CannonTest, BallGetsDirectionTimesPowerOnceAlongTheBarrelsUpAxis) {
    // Turned a quarter clockwise: the barrel's up axis points along +x.
    CanonBarrel* barrel = Barrel(false, {0.0f, 5.0f}, -90.0f);
    Frames(1);
    barrel->FireCannon();
    auto& ball = *barrel->directionHead->transform()
                      .GetChild(0)
                      ->gameObject()
                      .GetComponent<engine::Rigidbody2D>();

    Steps(1);
    // 500 N on 1 kg for one 0.02 s step: 10 m/s.
    EXPECT_NEAR(ball.velocity().x, 10.0f, 1e-3f);
    // If the force acted on every step, 11 steps would give 110 m/s instead of 10.
    Steps(10);
    EXPECT_NEAR(ball.velocity().x, 10.0f, 1e-3f);
    EXPECT_LT(ball.velocity().y, -1.0f);  // falling
}

TEST_F(CannonTest, BallSpinsUntilItsFirstCollision) {
    CanonBarrel* barrel = Barrel(false, {0.0f, 0.0f});
    Box("ceiling", "Untagged", {0.0f, 3.0f}, {4.0f, 0.2f}, false);
    Frames(1);
    barrel->FireCannon();
    GameObject& root = barrel->directionHead->transform().GetChild(0)->gameObject();
    auto* ball = root.GetComponent<CanonBall>();
    engine::Transform& picture = ball->ball->transform();

    // Five steps are 0.1 s, about 1 m of climb from the muzzle at 0.8 m, so the ball is still
    // short of the ceiling.
    Steps(5);
    EXPECT_TRUE(ball->isSpinning());
    EXPECT_GT(picture.localRotation(), 1.0f);

    Steps(60);  // up 2.5 m at 10 m/s: it has hit the ceiling
    EXPECT_FALSE(ball->isSpinning());
    const float stopped = picture.localRotation();
    Steps(10);
    // Exact equality is meant: after the hit the picture must not turn at all relative to its
    // root.
    EXPECT_EQ(picture.localRotation(), stopped);
}

}  // namespace
}  // namespace hazard_test
