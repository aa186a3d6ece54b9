#include <gtest/gtest.h>

#include <string>

#include "engine/render/SkeletonAnimation.h"
#include "game/CarController.h"
#include "game/LevelController.h"
#include "game/SpawnPoint.h"
#include "game/Stickman.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::Vec2;

// A figure standing at the origin on a floor, in a level whose one spawn point has a car.
class StickmanTest : public HazardFixture {
protected:
    StickmanTest() {
        GameObject* levelObject = GameObject::Create("Level");
        level = levelObject->AddComponent<LevelController>();
        Box("floor", "Ground", {0.0f, -0.5f}, {20.0f, 1.0f}, false);

        GameObject* go = Box("stickman", "Human", {0.0f, 0.0f}, {0.5f, 1.4f}, true);
        go->GetComponent<engine::BoxCollider2D>()->SetOffset({0.0f, 0.7f});
        go->GetComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
        GameObject* body = GameObject::Create("body", &go->transform());
        body->AddComponent<engine::SkeletonAnimation>()->skeletonName = "stickman";
        figure = go->AddComponent<Stickman>();
        figure->actionName = {"idle", "wave"};
        figure->deadLeftName = "death";
        figure->deadRightName = "die";
        figure->StickerManBody.reset(body->GetComponent<engine::SkeletonAnimation>());
        figure->StickerManCollider.reset(go->GetComponent<engine::BoxCollider2D>());
        figure->StickerManRiggid.reset(go->GetComponent<engine::Rigidbody2D>());
        figure->WhiteSmoke.reset(GameObject::Create("smoke", &go->transform()));
        Steps(1);

        // The spawned car joins after the level's first frame, which would spawn a new one.
        GameObject* spawnObject = GameObject::Create("spawn", &levelObject->transform());
        auto* spawn = spawnObject->AddComponent<SpawnPoint>();
        GameObject* carObject = GameObject::Create("spawned car", &spawnObject->transform());
        spawnedCar = carObject->AddComponent<CarController>();
        spawn->currentCars.reset(carObject);
        level->spawnControllers.emplace_back(GameObject::Create("goal"), spawn);
        Steps(10);  // the figure settles on the floor
    }

    // A body of that tag coming at the figure from the side at `speed` m/s (negative: from the
    // right, moving left).
    void RunInto(const std::string& tag, float speed) {
        GameObject* hitter = Box(tag, tag, {speed > 0 ? -2.0f : 2.0f, 0.6f}, {0.8f, 0.8f}, true);
        hitter->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        hitter->GetComponent<engine::Rigidbody2D>()->SetVelocity({speed, 0.0f});
        Steps(40);
    }
    std::string Animation() { return figure->StickerManBody->currentAnimation(); }

    LevelController* level = nullptr;
    Stickman* figure = nullptr;
    CarController* spawnedCar = nullptr;
};

TEST_F(StickmanTest, IdlesOnTheFirstEntryWithHiddenSmoke) {
    EXPECT_EQ(Animation(), "idle");
    EXPECT_FALSE(figure->WhiteSmoke->activeSelf());
    EXPECT_EQ(figure->hitDirection, HitDirection::LEFT);
}

TEST_F(StickmanTest, TouchedBeforePlayNothingHappens) {
    RunInto("NORMALCAR", 5.0f);
    EXPECT_FALSE(figure->isDead);
    EXPECT_EQ(Plays("PersonDead"), 0);
    EXPECT_FALSE(spawnedCar->isStop);
}

TEST_F(StickmanTest, PlayerCarHitDuringPlayKillsItAndTellsTheLevel) {
    Play();
    RunInto("NORMALCAR", 5.0f);
    EXPECT_TRUE(figure->isDead);
    // The car comes from the left: the relative velocity's x is positive.
    EXPECT_EQ(figure->hitDirection, HitDirection::LEFT);
    EXPECT_EQ(Logged("Check direction: "), 1);
    EXPECT_EQ(Animation(), "death");
    EXPECT_EQ(Plays("PersonDead"), 1);
    // The level is told: its spawned car stops and counts as lost.
    EXPECT_TRUE(spawnedCar->isStop);
    EXPECT_TRUE(level->isHasCarDestroyed);
    // The dead figure blocks nothing.
    EXPECT_EQ(figure->StickerManRiggid->bodyType(), engine::RigidbodyType2D::Static);
    EXPECT_TRUE(figure->StickerManCollider->isTrigger());
}

TEST_F(StickmanTest, LinePushingFromTheRightKillsItFallingTheOtherWay) {
    Play();
    RunInto("Line", -5.0f);
    EXPECT_TRUE(figure->isDead);
    EXPECT_EQ(figure->hitDirection, HitDirection::RIGHT);
    EXPECT_EQ(Animation(), "die");
    EXPECT_TRUE(level->isHasCarDestroyed);
}

TEST_F(StickmanTest, KillZoneTriggerKillsItAndASecondHitDoesNothingMore) {
    Play();
    GameObject* zone = Box("zone", "KILLZONE", {0.0f, 0.7f}, {1.0f, 1.0f}, false);
    zone->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    Steps(2);
    EXPECT_TRUE(figure->isDead);

    figure->OnCarHit();
    EXPECT_EQ(Plays("PersonDead"), 1);
}

}  // namespace
}  // namespace hazard_test
