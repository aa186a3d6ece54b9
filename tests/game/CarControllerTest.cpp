/*
 * Whole cars are driven through short physical scenes and judged by their speed, position, flags,
 * log lines and sounds. The fixture builds the game and level controllers first; a test then adds
 * ground, hazards and cars, lets time pass while the cars wait, and calls `Play()` to release
 * them. Each car made by `Car()` reports to the one shared `level_`, where the tests read the
 * target count and the destroyed and stuck flags.
 */
#include "game/CarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/SaveKeys.h"
#include "data/SettingController.h"
#include "engine/app/Application.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PlayerPrefs.h"
#include "game/CarRoofGroundCheck.h"
#include "game/GameController.h"
#include "game/GoalController.h"
#include "game/LevelController.h"
#include "game/LineDrawController.h"
#include "game/LineScript.h"
#include "game/RegisterVehicleComponents.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Cars made from the shipped templates, on ground and hazards built in code, with the game and
// level controllers they report to.
class CarControllerTest : public testing_support::EngineFixture {
protected:
    // Component types and the layer resolver are registered before a test loads a template, since
    // the prefab data refers to both by name. The null backend makes no sound, but the audio
    // history still records what was played.
    CarControllerTest()
        : audio_(std::make_unique<engine::NullAudioBackend>(),
                 [this] { return time_.RealSeconds(); }) {
        engine::RegisterEngineComponents();
        RegisterVehicleComponents();
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        for (const char* name : {"CarRun", "CarBrake", "Explosive", "BalloonPop", "Draw"}) {
            auto sound = engine::SoundSynth::Synthesise(name);
            audio_.LoadSound(name, sound->samples.View(), sound->loop);
        }
        // Vibration is switched on explicitly, because the kill zone test expects an explosion to
        // vibrate.
        engine::PlayerPrefs::SetInt(SaveKeys::kVibrate, 1);
        game_ = GameObject::Create("GameController")->AddComponent<GameController>();
        game_->settingController =
            GameObject::Create("settingController")->AddComponent<SettingController>();
        level_ = GameObject::Create("Level")->AddComponent<LevelController>();
        game_->SetState(GameState::WAITDRAW);
        Frames(1);
        level_->SetTargetCount(1);
        // Lines logged during set-up are dropped, so `Logged()` and `Errors()` speak only of what
        // the test itself caused.
        engine::Log::ClearHistory();
    }

    // The resolver is static and would otherwise outlive this fixture into other tests.
    ~CarControllerTest() override { engine::DataPrefab::SetLayerResolver(nullptr); }

    // The tag also picks the layer: "Ground" goes to the ground layer and everything else,
    // "Untagged" walls included, to the hazard layer.
    GameObject* Box(const std::string& name, const std::string& tag, Vec2 center, Vec2 size,
                    bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(tag == "Ground" ? engine::PhysicsLayers::kGround
                                     : engine::PhysicsLayers::kHazard);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // Ground whose top is at y = 0 from x0 to x1.
    GameObject* Ground(float x0, float x1, float top = 0.0f) {
        // The box is 2 m high with its centre 1 m below the top. `Ground(8, 20, 1.6f)` gives
        // centre (14, 0.6) and size (12, 2), so its surface is at 1.6.
        return Box("Ground", "Ground", {(x0 + x1) * 0.5f, top - 1.0f}, {x1 - x0, 2.0f});
    }
    CarController* Car(const std::string& templ, Vec2 at, float rotation = 0.0f) {
        std::string path = "prefabs/templates/" + templ + ".json";
        auto prefab =
            engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" + path, path);
        EXPECT_TRUE(prefab) << path;
        GameObject* go = GameObject::Instantiate(*prefab);
        go->transform().SetPosition(at);
        go->transform().SetRotation(rotation);
        auto* car = go->GetComponent<CarController>();
        // The level is wired by hand, before the car's first frame, so that its losses and
        // arrivals reach `level_`.
        car->levelControl.reset(level_);
        return car;
    }
    // A straight drawn line through the points, finished as the drawing controller does it.
    LineScript* Line(const std::vector<Vec2>& points) {
        const std::string path = LineDrawController::kDefaultLinePrefab;
        auto prefab =
            engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" + path, path);
        auto* line = GameObject::Instantiate(*prefab)->GetComponent<LineScript>();
        // Physics stays off while the points go in and comes on only once the line is complete and
        // on its final layer.
        line->UsePhysics(false);
        line->SetLineWidth(0.2f);
        // Each segment adds its points at 0.0 to 0.9 of its length and leaves out its end, which
        // is the start of the next one. The very last point is added after the loop, so a
        // two-point line gets 11 points without duplicates.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            for (int k = 0; k < 10; ++k) {
                line->AddPoint(Vec2::Lerp(points[i], points[i + 1], static_cast<float>(k) / 10));
            }
        }
        line->AddPoint(points.back());
        line->gameObject().SetLayer(engine::PhysicsLayers::kNoDraw);
        line->UsePhysics(true);
        return line;
    }
    void Play() { game_->SetState(GameState::PLAY); }

    static Vec2 Position(const CarController* car) { return car->transform().position(); }
    // Both halves matter: the car's picture must be hidden and the explosion shown. A car that was
    // merely stopped keeps its picture and does not count.
    static bool Exploded(const CarController* car) {
        return !car->carBody->activeSelf() && car->explosive->gameObject().activeSelf();
    }
    // The whole line must match, not just a part of it.
    bool Logged(const std::string& text) const {
        for (const auto& line : engine::Log::History()) {
            if (line.text == text) return true;
        }
        return false;
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    // Counts starts over the whole test, so a sound that has already ended is still included.
    int Played(const std::string& sound) const {
        int n = 0;
        for (const auto& h : audio_.History())
            n += h.op == "play" && h.name == sound;
        return n;
    }

    engine::PhysicsWorld2D world_;
    engine::AudioManager audio_;
    GameController* game_ = nullptr;
    LevelController* level_ = nullptr;
};

TEST_F(CarControllerTest, ACarWaitsFrozenUntilPlayThenDrivesAtAPleasantSpeed) {
    Ground(-5, 40);
    CarController* car = Car("car_0", {0, 0});
    // A full second passes without play. The static body must hold the car at exactly x = 0, with
    // no sinking or rolling.
    Seconds(1.0);
    EXPECT_EQ(car->gameObject().tag(), "NORMALCAR");
    EXPECT_EQ(car->bodyRig->bodyType(), engine::RigidbodyType2D::Static);
    EXPECT_FALSE(car->explosive->gameObject().activeSelf());
    EXPECT_FALSE(car->smokeDustRoad->gameObject().activeSelf());
    EXPECT_EQ(Position(car).x, 0.0f);

    Play();
    Seconds(3.0);
    EXPECT_TRUE(car->isCarRunning);
    EXPECT_EQ(car->bodyRig->bodyType(), engine::RigidbodyType2D::Dynamic);
    float speed = car->bodyRig->velocity().x;
    EXPECT_GT(speed, 3.0f);
    EXPECT_LT(speed, 4.0f);
    EXPECT_NEAR(car->transform().rotation(), 0.0f, 2.0f);  // level, on its wheels
    EXPECT_TRUE(car->smokeExhausted->activeSelf());
    EXPECT_TRUE(car->smokeDustRoad->gameObject().activeSelf());
    EXPECT_GT(car->smokeDustRoad->particleCount(), 0);
    EXPECT_EQ(Played("CarRun"), 1);

    // Out of play the motors let go and the car coasts.
    game_->SetState(GameState::WIN);
    // The motors are changed while the game runs, not inside `SetState`, so a little time has to
    // pass before the checks.
    Frames(2);
    EXPECT_FALSE(car->frontWheel->useMotor());
    EXPECT_FALSE(car->backWheel->useMotor());
    EXPECT_FALSE(car->isCarRunning);
    EXPECT_FALSE(audio_.IsPlaying("CarRun"));
}

TEST_F(CarControllerTest, EveryTemplateIsACompleteCarFacingItsWay) {
    // Two green cars and six numbered ones, each in both directions, make 14 templates.
    std::vector<std::string> templates = {"green_car", "green_car_reverted"};
    for (int i = 0; i < 6; ++i) {
        templates.push_back("car_" + std::to_string(i));
        templates.push_back("car_" + std::to_string(i) + "_reverted");
    }
    for (const std::string& name : templates) {
        SCOPED_TRACE(name);
        CarController* car = Car(name, {0, 0});
        bool green = name.starts_with("green");
        bool reverted = name.ends_with("_reverted");
        EXPECT_EQ(car->carType,
                  green ? CarController::CarType::DESTROYER : CarController::CarType::NORMALCAR);
        EXPECT_EQ(car->gameObject().layer(), engine::PhysicsLayers::kCar);
        // An assertion that ends the test, because the lines below dereference these parts.
        ASSERT_TRUE(car->bodyCol && car->bodyRig && car->carBody && car->explosive &&
                    car->smokeExhausted && car->smokeDustRoad && car->frontWheel && car->backWheel);
        EXPECT_TRUE(car->explosive->HasAnimation("exp"));
        // The front wheel is ahead of the back one in the direction the motors drive.
        float ahead = car->frontWheel->anchor().x - car->backWheel->anchor().x;
        // Only the signs are compared. A reverted car has a negative `maxSpeed`, and its front
        // wheel must then have the smaller x.
        EXPECT_EQ(ahead > 0, car->maxSpeed > 0);
        EXPECT_EQ(car->maxSpeed < 0, reverted);
        EXPECT_EQ(car->carBody->GetComponent<engine::SpriteRenderer>()->flipX, reverted);
        auto* roof = car->gameObject().GetComponentInChildren<CarRoofGroundCheck>();
        ASSERT_TRUE(roof);
        EXPECT_EQ(roof->carControl.get(), car);
        EXPECT_TRUE(roof->gameObject().GetComponent<engine::Collider2D>()->isTrigger());
        for (auto* joint : {car->frontWheel, car->backWheel}) {
            EXPECT_EQ(joint->connectedBody()->gameObject().layer(), engine::PhysicsLayers::kCar);
        }
        // All cars are made at the same spot, so each one goes before the next is built.
        GameObject::Destroy(&car->gameObject());
    }
    // Checked once after the loop, so it covers the loading of all the templates.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(CarControllerTest, EveryCarDrivesTowardsItsFront) {
    struct Case {
        const char* templ;
        float direction;
    };
    const Case cases[] = {{"car_3", 1.0f},
                          {"car_3_reverted", -1.0f},
                          {"green_car", 1.0f},
                          {"green_car_reverted", -1.0f}};
    Ground(-40, 40);
    std::vector<CarController*> cars;
    // The cars start at x = -30, -15, 0 and 15. The first and second drive towards each other, as
    // do the third and fourth, so a much longer run than 2 s would make them collide.
    float x = -30.0f;
    for (const Case& c : cases) {
        cars.push_back(Car(c.templ, {x, 0}));
        x += 15.0f;
    }
    Frames(1);
    Play();
    Seconds(2.0);
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cases[i].templ);
        // The factor turns leftward speed positive: -3.5 times -1 is 3.5, so one bound serves both
        // directions.
        EXPECT_GT(cars[i]->bodyRig->velocity().x * cases[i].direction, 3.0f);
        EXPECT_NEAR(cars[i]->transform().rotation(), 0.0f, 2.0f);
        EXPECT_FALSE(Exploded(cars[i]));
    }
}

TEST_F(CarControllerTest, ACarClimbsAGentleDrawnRampOntoALedge) {
    Ground(-6, 2);
    Ground(8, 20, 1.6f);
    // Both ends lie 0.1 above the ground they rest on, half of the line's 0.2 width, and overlap
    // it by 1 m on the left and 0.6 m on the ledge.
    Line({{1.0f, 0.1f}, {8.6f, 1.7f}});  // about 12 degrees
    CarController* car = Car("car_0", {-3, 0});
    // Gives the line time to settle on its supports while the car is still frozen.
    Seconds(0.5);
    Play();
    Seconds(5.0);
    EXPECT_GT(Position(car).x, 10.0f);
    // The ledge is at 1.6, so a height above 1.5 this far along means the car is on top of it.
    EXPECT_GT(Position(car).y, 1.5f);
    EXPECT_FALSE(Exploded(car));
}

TEST_F(CarControllerTest, ACarCrossesAThreeMetreGapOnAStraightLine) {
    Ground(-8, 0);
    Ground(3, 16);
    // The gap runs from 0 to 3 and the line reaches 1.2 m past each edge.
    Line({{-1.2f, 0.1f}, {4.2f, 0.1f}});
    CarController* car = Car("car_0", {-5, 0});
    Seconds(0.5);
    Play();
    Seconds(4.0);
    EXPECT_GT(Position(car).x, 6.0f);
    // Just below road level: a car that dropped into the gap would be lower.
    EXPECT_GT(Position(car).y, -0.1f);
    EXPECT_FALSE(Exploded(car));
}

TEST_F(CarControllerTest, ReachingTheGoalCountsOnceAndNothingHurtsTheCarAfterwards) {
    Ground(-5, 30);
    level_->SetTargetCount(2);  // a second car still has to arrive: the level stays in play
    GameObject* goal = Box("Goal", "Untagged", {5, 1}, {1, 2}, true);
    auto* flag = goal->AddComponent<GoalController>();
    auto* spine =
        GameObject::Create("Flag", &goal->transform())->AddComponent<engine::SkeletonAnimation>();
    spine->Initialize("flag");
    flag->flagSpine.reset(spine);
    CarController* car = Car("car_0", {0, 0});
    car->targetGoal.reset(goal);
    Frames(1);
    Play();
    // Stops on the frame of arrival, with 240 frames as the limit, so a car that misses the goal
    // fails the next check instead of looping forever.
    for (int i = 0; i < 240 && !car->isReachedGoal; ++i)
        Frames(1);

    EXPECT_TRUE(car->isReachedGoal);
    EXPECT_EQ(level_->targetCount(), 1);
    // No space is missing: the object's name, "Goal", follows the message directly.
    EXPECT_TRUE(Logged("Reached the goalGoal"));
    EXPECT_TRUE(Logged("Hit goal"));
    EXPECT_EQ(spine->currentAnimation(0), "xoay");
    EXPECT_EQ(Played("BalloonPop"), 1);

    // These boxes hang far above the road, out of the car's reach. The contacts are delivered by
    // calling the handler directly, so each kind is tried in turn without depending on physics.
    GameObject* ground = Box("Ground", "Ground", {20, 20}, {1, 1}, true);
    GameObject* killzone = Box("Saw", "KILLZONE", {20, 25}, {1, 1}, true);
    GameObject* human = Box("Stickman", "Human", {20, 30}, {1, 1}, true);
    for (GameObject* other : {goal, ground, killzone, human}) {
        SCOPED_TRACE(other->name());
        car->OnTriggerEnter2D(*other->GetComponent<engine::Collider2D>());
        car->DestroyCar();
        car->StopCar();
    }
    // Still 1 although the goal was touched again, so one arrival is not counted twice.
    EXPECT_EQ(level_->targetCount(), 1);
    EXPECT_FALSE(Exploded(car));
    EXPECT_FALSE(car->isStop);
    EXPECT_FALSE(level_->isHasCarDestroyed);
}

TEST_F(CarControllerTest, AGreenCarInAKillZoneExplodesWithoutLosingTheLevel) {
    Ground(-5, 30);
    Box("Spikes", "KILLZONE", {4, 0.5f}, {1, 1}, true);
    CarController* green = Car("green_car", {0, 0});
    Frames(1);
    EXPECT_EQ(green->gameObject().tag(), "DESTROYER");
    Play();
    Seconds(2.0);
    EXPECT_TRUE(Exploded(green));
    // Only player cars cost the level: neither the flag nor the delayed loss may have started.
    EXPECT_FALSE(level_->isHasCarDestroyed);
    EXPECT_FALSE(level_->delaySetLoseCoroutine.IsRunning());
    EXPECT_TRUE(Logged("DestroyCar !!!"));
    EXPECT_GE(Played("Explosive"), 1);
    EXPECT_EQ(engine::Application::vibrationCount() > 0, true);
}

TEST_F(CarControllerTest, APlayerCarTouchingTheGreenCarExplodesAndLosesTheLevel) {
    Ground(-10, 10);
    CarController* car = Car("car_0", {-4, 0});
    // The reverted green car drives left, so the two close an 8 m distance from both sides and
    // meet near the middle.
    CarController* green = Car("green_car_reverted", {4, 0});
    Frames(1);
    Play();
    Seconds(2.0);
    EXPECT_TRUE(Exploded(car));
    EXPECT_FALSE(car->bodyCol->enabled());
    // The wheels are objects of their own and have to disappear along with the body.
    EXPECT_FALSE(car->frontWheel->connectedBody()->gameObject().activeSelf());
    EXPECT_TRUE(level_->isHasCarDestroyed);
    EXPECT_FALSE(Exploded(green));
}

TEST_F(CarControllerTest, ACarLandingOnItsRoofExplodes) {
    Ground(-10, 10);
    // Upside down and 2 m up. The car hangs there frozen until play, then falls onto its roof.
    CarController* car = Car("car_1", {0, 2.0f}, 180.0f);
    Frames(1);
    Play();
    Seconds(1.5);
    EXPECT_TRUE(Exploded(car));
    EXPECT_TRUE(Logged("Body car touched ground"));
    EXPECT_TRUE(level_->isHasCarDestroyed);
}

TEST_F(CarControllerTest, OnlyTheDrivenWheelsGetTheMotor) {
    struct Case {
        bool front, back;
    };
    // No ground is built, as the motor settings can be read within two frames whether or not the
    // wheels touch anything.
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.front) + std::to_string(c.back));
        // The previous round left the game in play, and a new car has to start from the waiting
        // state.
        game_->SetState(GameState::WAITDRAW);
        CarController* car = Car("car_0", {0, 0});
        // The traction flags are set before the car's first frame.
        car->TractionFront = c.front;
        car->TractionBack = c.back;
        Frames(1);
        Play();
        Frames(2);  // one physics step at least
        const std::pair<engine::WheelJoint2D*, bool> wheels[] = {{car->frontWheel, c.front},
                                                                 {car->backWheel, c.back}};
        for (auto [joint, driven] : wheels) {
            EXPECT_EQ(joint->useMotor(), driven);
            // An undriven wheel only has to have its motor off; its speed and torque do not
            // matter.
            if (!driven) continue;
            // The sign flips because a wheel rolls to the right by turning clockwise, which is a
            // negative angular speed.
            EXPECT_FLOAT_EQ(joint->motor().motorSpeed, -car->maxSpeed);
            EXPECT_FLOAT_EQ(joint->motor().maxMotorTorque, car->torque);
        }
        GameObject::Destroy(&car->gameObject());
    }
}

TEST_F(CarControllerTest, TheStuckFlagFollowsAPlayerCarsSpeed) {
    Ground(-10, 10);
    // Its left face is at x = 2.75. Being untagged, it blocks the car without destroying it.
    Box("Wall", "Untagged", {3, 2}, {0.5f, 4});
    CarController* car = Car("car_0", {0, 0});
    Frames(1);
    Play();
    Seconds(0.6);
    EXPECT_FALSE(level_->isHasCarStuck);  // still driving
    Seconds(2.5);
    // The low speed is checked as well, so the flag is known to be set for a car that really
    // stands still.
    EXPECT_LT(car->bodyRig->velocity().Length(), CarController::kStuckSpeed);
    EXPECT_TRUE(level_->isHasCarStuck);  // against the wall
}

TEST_F(CarControllerTest, APersonInTheWayStopsTheCarForGood) {
    Ground(-10, 20);
    // The person is a trigger and offers no resistance, so the halt has to come from the car's own
    // reaction.
    Box("Stickman", "Human", {4, 0.7f}, {0.4f, 1.4f}, true);
    CarController* car = Car("car_0", {0, 0});
    Frames(1);
    Play();
    Seconds(1.5);
    EXPECT_TRUE(car->isStop);
    EXPECT_TRUE(Logged("Car Hit Human !!!"));
    EXPECT_TRUE(Logged("StopCar"));
    // Hitting a person loses the level through the same flag as an explosion, even though the car
    // stays whole.
    EXPECT_TRUE(level_->isHasCarDestroyed);
    EXPECT_EQ(Played("CarBrake"), 1);
    EXPECT_TRUE(car->frontWheel->connectedBody()->freezeRotation());
    // The wheels are locked against turning and the motor has no torque left to push with, so the
    // car slides to rest.
    EXPECT_FLOAT_EQ(car->frontWheel->motor().maxMotorTorque, 0.0f);
    Seconds(1.0);
    EXPECT_LT(std::abs(car->bodyRig->velocity().x), 0.3f);  // skidded to a halt
    // Stopped is not destroyed: the body is still there.
    EXPECT_FALSE(Exploded(car));
}

}  // namespace

TEST_F(CarControllerTest, TheStuckFlagHoldsWhileAnyLivePlayerCarIsStuck) {
    // Two roads, far apart: the lower car meets a wall, the upper one drives on freely.
    Ground(-10, 40);
    Box("Wall", "Untagged", {3, 2}, {0.5f, 4});
    // The upper road's surface is at 10, where the second car starts, and its underside at 9 is
    // well above the wall's top at 4. It is 50 m long, so that car does not run out of road during
    // the test.
    Box("Upper road", "Untagged", {15, 9.5f}, {50, 1});
    CarController* blocked = Car("car_0", {0, 0});
    CarController* free = Car("car_0", {-5, 10});
    Frames(1);
    Play();
    Seconds(2.5);
    // Both conditions must hold first, or the loop below would prove nothing.
    ASSERT_LT(blocked->bodyRig->velocity().Length(), CarController::kStuckSpeed);
    ASSERT_GT(free->bodyRig->velocity().Length(), CarController::kStuckSpeed);
    // The moving car does not clear it for the stuck one, whichever reports last.
    for (int step = 0; step < 30; ++step) {
        Frames(1);
        EXPECT_TRUE(level_->isHasCarStuck) << step;
    }
    // A car that is lost no longer counts, however still it stands.
    blocked->DestroyCar();
    // The flag is updated as the cars run, so the loss shows only after some frames.
    Frames(2);
    EXPECT_FALSE(level_->isHasCarStuck);
    // It must also stay clear later on, with the wreck at rest and the other car still driving.
    Seconds(1);
    EXPECT_FALSE(level_->isHasCarStuck);
}
