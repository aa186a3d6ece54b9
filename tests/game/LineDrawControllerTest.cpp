/*
 * Drives the line drawing with injected pointer events, one frame at a time, and checks when a
 * stroke becomes a falling line, when it is cut short and when it is dropped. A press in WAITDRAW
 * opens currentDrawLine, moves add points, and a release or an obstacle either hands the line over
 * to lineDrawed and sets PLAY, or discards it and leaves WAITDRAW. Tests that draw again set
 * WAITDRAW themselves, as a restart would. The second fixture adds solid scenery to the same
 * set-up.
 */
#include "game/LineDrawController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/SaveKeys.h"
#include "engine/app/Application.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/LineScript.h"
#include "game/RegisterVehicleComponents.h"
#include "shop/ShopController.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::PointerPhase;
using engine::Vec2;
using testing::ElementsAre;

// Takes every press, as a button under the pointer would (runs after the input system).
class UiTakingPresses : public engine::EngineSystem {
public:
    void PollEvents() override {
        if (active && engine::Input::GetPointerDown()) engine::Input::ConsumePointerDownForUi();
    }
    bool active = false;
};

// The main scene's pieces the line drawing talks to, a camera at the origin, a pointer, a
// physics world, and the local analytics service to see the level-start reports arrive.
class LineDrawControllerTest : public testing_support::AnalyticsFixture {
protected:
    LineDrawControllerTest()
        : audio_(std::make_unique<engine::NullAudioBackend>(),
                 [this] { return time_.RealSeconds(); }) {
        StartAnalytics();
        engine::RegisterEngineComponents();
        RegisterVehicleComponents();
        // The resolver turns the layer names in prefab data into layer numbers. It is shared by
        // the whole process, so the destructor takes it away again.
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        previousInput_ = engine::Input::Install(&input_);
        engine_.AddSystem(&input_);
        // Added after input_, so that the press of this frame has been read by the time it is
        // consumed.
        engine_.AddSystem(&ui_);
        audio_.LoadSound("Draw", engine::SoundSynth::Synthesise("Draw")->samples.View(), true);
        engine::Application::SetReachabilityOverride(true);
        // The level is ahead of the last played one, 3 against 2, so the first stroke of a test
        // counts as a first play.
        PlayerPrefs::SetInt(SaveKeys::kLevel, 3);
        PlayerPrefs::SetInt(SaveKeys::kPlayedLevel, 2);

        camera_ = GameObject::Create("Main Camera")->AddComponent<engine::Camera2D>();
        game_ = GameObject::Create("GameController")->AddComponent<GameController>();
        shop_ = GameObject::Create("shopController")->AddComponent<ShopController>();
        // A background on trial, with an id other than zero, lets a test see that starting play
        // ends the trial.
        shop_->isTryingBackground = true;
        shop_->tryingBackgroundID = 4;
        game_->shopController = shop_;
        level_ = GameObject::Create("Level")->AddComponent<LevelController>();
        draw_ = GameObject::Create("drawController")->AddComponent<LineDrawController>();
        game_->drawController = draw_;
        game_->SetState(GameState::WAITDRAW);
        Frames(1);
    }
    ~LineDrawControllerTest() override {
        engine::DataPrefab::SetLayerResolver(nullptr);
        // Both systems are members of this fixture, so the engine has to let go of them before
        // they are destroyed. The input that was installed before comes back for the same reason.
        engine_.RemoveSystem(&ui_);
        engine_.RemoveSystem(&input_);
        engine::Input::Install(previousInput_);
        engine::Application::SetReachabilityOverride(std::nullopt);
    }

    // Takes world coordinates and converts them through the camera, so tests can place strokes and
    // colliders in the same units. The event is only queued here; a frame has to run before the
    // game reacts.
    void Pointer(PointerPhase phase, Vec2 world) {
        last_ = world;
        engine::Input::InjectPointer(engine::InputState::kPrimaryPointer, phase,
                                     camera_->WorldToScreen(world));
    }
    void Press(Vec2 world) {
        Pointer(PointerPhase::Began, world);
        Frames(1);
    }
    void Move(Vec2 world) {
        Pointer(PointerPhase::Moved, world);
        Frames(1);
    }
    // Lifts at the last position sent, so that the release itself never adds movement to the
    // stroke.
    void Release() {
        Pointer(PointerPhase::Ended, last_);
        Frames(1);
    }
    // Each point gets a frame of its own, and so does the release: four points take five frames.
    // The list must not be empty, because the first point is the press.
    void Stroke(const std::vector<Vec2>& points) {
        Press(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            Move(points[i]);
        Release();
    }
    // A no-draw area: a static box on the "NoDraw" layer.
    GameObject* NoDrawBox(Vec2 center, Vec2 size) {
        GameObject* go = GameObject::Create("NoDrawZone");
        go->SetLayer(engine::PhysicsLayers::kNoDraw);
        go->transform().SetPosition(center);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }
    int LineObjects() const {
        int count = 0;
        for (LineScript* line : GameObject::FindObjectsOfType<LineScript>(true)) {
            // A destroyed object can still be found until the engine removes it, so those on their
            // way out are left out of the count.
            if (!line->gameObject().isDestroying()) ++count;
        }
        return count;
    }
    // The "restart" value of every level-start report so far.
    std::vector<std::string> RestartFlags(const char* event = "level_start") {
        // The reports travel through the local service, so two frames pass before the received
        // events are read.
        Frames(2);
        std::vector<std::string> out;
        for (const auto& e : analytics().ReceivedEvents()) {
            if (e.name != event) continue;
            for (const auto& p : e.parameters) {
                if (p.name() == "restart") out.push_back(p.stringValue());
            }
        }
        return out;
    }
    // Lists what was done with the "Draw" sound in order, so a test can see that each "play" is
    // matched by a "stop".
    std::vector<std::string> DrawSounds() const {
        std::vector<std::string> out;
        for (const auto& h : audio_.History()) {
            if (h.name == "Draw") out.push_back(h.op);
        }
        return out;
    }

    engine::InputState input_;
    UiTakingPresses ui_;
    engine::InputState* previousInput_ = nullptr;
    engine::PhysicsWorld2D world_;
    engine::AudioManager audio_;
    engine::Camera2D* camera_ = nullptr;
    GameController* game_ = nullptr;
    ShopController* shop_ = nullptr;
    LevelController* level_ = nullptr;
    LineDrawController* draw_ = nullptr;
    Vec2 last_{};
};

TEST_F(LineDrawControllerTest, AFinishedStrokeBecomesTheAttemptsLineBodyAndStartsPlay) {
    Stroke({{-2, 0}, {-1, 0.2f}, {0, 0.4f}, {1, 0.4f}});

    EXPECT_EQ(game_->state(), GameState::PLAY);
    LineScript* line = draw_->lineDrawed.get();
    ASSERT_TRUE(line);
    EXPECT_FALSE(draw_->currentDrawLine);
    EXPECT_FALSE(draw_->isDrawing);
    EXPECT_EQ(line->pointsCount, 4);
    EXPECT_EQ(line->gameObject().tag(), "Line");
    // The template starts on the kLine layer, so finding kNoDraw here shows that finishing the
    // stroke moved the line over.
    EXPECT_EQ(line->gameObject().layer(), engine::PhysicsLayers::kNoDraw);
    EXPECT_EQ(line->rigidBody->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(shop_->isTryingBackground);
    EXPECT_EQ(shop_->tryingBackgroundID, 0);
    EXPECT_THAT(DrawSounds(), ElementsAre("play", "stop"));
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kPlayedLevel), 3);
    // Simulated now: the line falls.
    float y = line->transform().position().y;
    Frames(30);
    EXPECT_LT(line->transform().position().y, y - 0.1f);
}

TEST_F(LineDrawControllerTest, ATapWithoutMovementIsDiscardedAndTheLevelStillWaits) {
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "press and release in one frame" : "one frame apart");
        // Without a frame in between, the press and the release reach the controller together. It
        // has to open and close the stroke in that one frame and leave nothing open.
        Pointer(PointerPhase::Began, {0, 0});
        if (!sameFrame) Frames(1);
        Release();

        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        EXPECT_FALSE(draw_->lineDrawed);
        EXPECT_FALSE(draw_->currentDrawLine);
        EXPECT_FALSE(draw_->isDrawing);
        Frames(1);
        EXPECT_EQ(LineObjects(), 0);
    }
    // Even a discarded tap starts the drawing sound, so it also has to stop it; otherwise the
    // sound would go on with no stroke.
    EXPECT_THAT(DrawSounds(), ElementsAre("play", "stop", "play", "stop"));
}

TEST_F(LineDrawControllerTest, AStrokeRunningIntoANoDrawAreaEndsThereAndStartsPlay) {
    NoDrawBox({2, 0}, {1, 4});  // its left edge at x = 1.5
    Press({-1, 0});
    Move({0, 0});
    Move({1, 0});
    // The circle's edge is at 1.45 + 0.067 = 1.517, past the area's edge at 1.5, so this point is
    // refused. At x = 1 it reached only 1.067, which is why three points remain.
    Move({1.45f, 0});  // the test circle (radius 0.2 / 3) reaches into the area
    EXPECT_EQ(game_->state(), GameState::PLAY);
    LineScript* line = draw_->lineDrawed.get();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pointsCount, 3);
    EXPECT_NEAR(line->points.back().x, 1.0f, 1e-4f);
    // The finger is still down: nothing more is drawn, and lifting it does nothing.
    Move({0, 2});
    Release();
    EXPECT_EQ(line->pointsCount, 3);
    EXPECT_EQ(draw_->lineDrawed.get(), line);
    EXPECT_EQ(game_->state(), GameState::PLAY);
}

TEST_F(LineDrawControllerTest, AStrokeStartingInsideANoDrawAreaIsDiscardedAtOnce) {
    NoDrawBox({0, 0}, {2, 2});
    // The press alone settles it: the stroke is gone within the same frame, and the later move
    // into free space must not bring it back while the finger is still down.
    Press({0, 0});
    EXPECT_FALSE(draw_->isDrawing);
    EXPECT_FALSE(draw_->currentDrawLine);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    Move({3, 0});
    Release();
    EXPECT_FALSE(draw_->lineDrawed);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
}

TEST_F(LineDrawControllerTest, PointsCloserThanTheMinimumSpacingAreNotAdded) {
    draw_->linePointMinDistance = 0.25f;
    struct Step {
        Vec2 to;
        int pointsAfter;
    };
    // The distance is measured from the last accepted point, not from the last pointer position.
    // The move from 0.24 to 0.3 is only 0.06 long, yet it adds a point because 0.3 lies beyond
    // 0.25 from the start.
    const Step steps[] = {
        {{0.1f, 0}, 1},     // 0.1 from the first point
        {{0.24f, 0}, 1},    // still under 0.25 from it
        {{0.3f, 0}, 2},     // far enough
        {{0.3f, 0.2f}, 2},  // 0.2 from the last accepted point
        {{0.3f, 0.3f}, 3},
    };
    Press({0, 0});
    for (const Step& s : steps) {
        Move(s.to);
        EXPECT_EQ(draw_->currentDrawLine->pointsCount, s.pointsAfter) << s.to.x << "," << s.to.y;
    }
}

TEST_F(LineDrawControllerTest, TheLineWidthSetsTheCollidersAndTheNoDrawTestRadius) {
    draw_->lineWidth = 0.3f;
    // Areas 0.105 and 0.095 from the points: only a test circle wider than 0.1 reaches the
    // first, and the second is inside its reach.
    NoDrawBox({0, 1.0f + 0.105f + 0.5f}, {6, 1});
    // The colliders take half the width, 0.15, and the no-draw test a third of it, 0.1. The area
    // begins 0.105 above the stroke, so testing with the collider radius would have refused every
    // point here.
    Stroke({{-1, 1}, {0, 1}, {1, 1}});
    LineScript* line = draw_->lineDrawed.get();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pointsCount, 3);
    auto circles = line->gameObject().GetComponents<engine::CircleCollider2D>();
    ASSERT_EQ(circles.size(), 3u);
    for (auto* circle : circles)
        EXPECT_FLOAT_EQ(circle->radius(), 0.15f);
    EXPECT_NEAR(circles[1]->offset().y, 1.0f, 1e-4f);
    EXPECT_NEAR(circles[1]->offset().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(line->edgeCollider->edgeRadius(), 0.15f);
    EXPECT_EQ(line->edgeCollider->pointCount(), 3);

    game_->SetState(GameState::WAITDRAW);
    // The top edge is at y = -1.095, which is 0.095 from the stroke and inside the 0.1 reach. The
    // default width would reach only 0.067 and let the stroke through.
    NoDrawBox({0, -1.0f - 0.095f - 0.5f}, {6, 1});
    Stroke({{-1, -1}, {0, -1}, {1, -1}});
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);  // ended at once, with no points
}

TEST_F(LineDrawControllerTest, OnlyTheFirstStrokeOnALevelIsReportedAsAFirstPlay) {
    Pointer(PointerPhase::Began, {0, 0});
    Release();  // a discarded tap still counts as a started attempt
    Stroke({{0, 0}, {1, 0}});
    game_->SetState(GameState::WAITDRAW);  // a restart
    Stroke({{0, 0}, {1, 0}});
    // The tap is the first report and carries "False", because played level 2 is behind level 3.
    // It also records level 3 as played, so both full strokes after it count as restarts.
    EXPECT_THAT(RestartFlags(), ElementsAre("False", "True", "True"));

    // Level 4 is ahead of the recorded 3, so the next stroke is a first play again. Being a bonus
    // level it is reported under its own event name, which keeps the three earlier reports out of
    // the list.
    PlayerPrefs::SetInt(SaveKeys::kLevel, 4);  // the next level
    level_->isLevelBonus = true;
    game_->SetState(GameState::WAITDRAW);
    Stroke({{0, 0}, {1, 0}});
    EXPECT_THAT(RestartFlags("level_bonus_start"), ElementsAre("False"));
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kPlayedLevel), 4);
}

TEST_F(LineDrawControllerTest, APressOutsideWaitDrawOnTheUiOrOfflineStartsNothing) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"in POPUP", [&] { game_->SetState(GameState::POPUP); }},
        {"taken by the UI", [&] { ui_.active = true; }},
        {"offline", [&] { engine::Application::SetReachabilityOverride(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Everything is put back to a state where drawing works before the case breaks one
        // condition. Otherwise the POPUP state or the UI taking presses would carry over and hide
        // what the next case tests.
        game_->SetState(GameState::WAITDRAW);
        ui_.active = false;
        engine::Application::SetReachabilityOverride(true);
        c.arrange();
        Press({0, 0});
        Move({1, 0});
        EXPECT_FALSE(draw_->isDrawing);
        EXPECT_FALSE(draw_->currentDrawLine);
        Release();
        EXPECT_FALSE(draw_->lineDrawed);
    }
}

TEST_F(LineDrawControllerTest, ANewStrokeClearsTheFinishedLineOfTheLastAttempt) {
    Stroke({{0, 0}, {1, 0}});
    // A Ref turns false once its object is gone, so it can be tested after the line was destroyed,
    // where a plain pointer could not.
    engine::Ref<LineScript> first = draw_->lineDrawed;
    game_->SetState(GameState::WAITDRAW);
    Press({0, 3});
    // The press has already run one frame; the second gives the old line's destruction time to
    // complete.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(draw_->currentDrawLine);
}

}  // namespace

// Ground and walls: fixed, solid colliders on the scenery layers.
class LineMeetsSceneryTest : public LineDrawControllerTest {
protected:
    GameObject* Box(const std::string& name, Vec2 center, Vec2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(center);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }
    // Returns a copy, empty when no line was finished. A loop over it then checks nothing, so
    // tests that need a line also check the state or the number of points.
    std::vector<Vec2> Points() const {
        LineScript* line = draw_->lineDrawed.get();
        return line ? line->points : std::vector<Vec2>{};
    }
};

TEST_F(LineMeetsSceneryTest, AStrokeEndsWhereItMeetsAWallAndNeverInsideIt) {
    // The wall spans x = 0 to 1, so its near face is at x = 0 and the limits below can be written
    // as distances from zero.
    Box("Wall", {0.5f, 0}, {1, 4});
    // The finger goes on through the wall and out the other side.
    Stroke({{-2, 0}, {-1.6f, 0}, {-1.2f, 0}, {-0.8f, 0}, {-0.4f, 0}, {0.2f, 0}, {1.5f, 0}});
    EXPECT_EQ(game_->state(), GameState::PLAY);
    std::vector<Vec2> points = Points();
    // The positions from -2 to -0.4 are free and make five points. The move to 0.2 runs into the
    // wall and may add one more, at the last free spot before it.
    ASSERT_GE(points.size(), 5u);
    const float reach = draw_->lineWidth * LineDrawController::kSceneryReach;
    for (Vec2 p : points)
        EXPECT_LT(p.x, -reach + 1e-4f) << p.x;
    // It ends at the last free spot on the way, not a whole step short of the wall.
    EXPECT_GT(points.back().x, -reach - 0.1f);
}

TEST_F(LineMeetsSceneryTest, AQuickFlickCannotJumpAcrossAThinWall) {
    Box("Wall", {0, 0}, {0.05f, 4});
    // The wall is only 0.05 thick, from -0.025 to 0.025, and the last move goes from -1.5 to 2 in
    // one frame. Both ends are free, so a test of the end positions alone would draw straight
    // across; the way between them has to be tested.
    Stroke({{-2, 0}, {-1.5f, 0}, {2, 0}});
    EXPECT_EQ(game_->state(), GameState::PLAY);
    for (Vec2 p : Points())
        EXPECT_LT(p.x, 0.0f);
}

TEST_F(LineMeetsSceneryTest, AStrokeStartingInsideTheGroundIsDiscarded) {
    // The ground reaches from y = -5 up to y = -1, so the press at y = -2 is inside it. The second
    // stroke, at y = -0.8, runs 0.2 above the surface.
    GameObject* ground = Box("Ground", {0, -3}, {10, 4});
    ground->SetLayer(engine::PhysicsLayers::kGround);
    Stroke({{-1, -2}, {0, -1}, {1, 0}});
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    EXPECT_EQ(LineObjects(), 0);
    // Just above it a stroke is fine.
    Stroke({{-1, -0.8f}, {0, -0.8f}, {1, -0.8f}});
    EXPECT_EQ(game_->state(), GameState::PLAY);
    EXPECT_EQ(Points().size(), 3u);
}

// Hundreds of metres out a body made of the line's points could not be given a rotational
// inertia: the physics stopped the game. No finger can be there; the driver could press there.
TEST_F(LineMeetsSceneryTest, NoLineReachesFarOutOfTheView) {
    GameObject* ground = Box("Ground", {0, -12}, {10, 2});
    ground->SetLayer(engine::PhysicsLayers::kGround);
    // From far below the screen up to the ground, where the line would end in the same frame.
    Press({1, -674});
    Move({-3, 0});
    Release();
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    EXPECT_EQ(LineObjects(), 0);
    // A stroke that leaves the reach ends where it left it.
    Stroke({{-2, 0}, {-1, 0}, {0, 0}, {LineDrawController::kMaxReach + 50, 0}});
    EXPECT_EQ(game_->state(), GameState::PLAY);
    // No point is put at the border itself: the one out of reach is refused whole, and the line
    // keeps its last accepted point, exactly x = 0.
    ASSERT_EQ(Points().size(), 3u);
    EXPECT_EQ(Points().back().x, 0.0f);
}

TEST_F(LineMeetsSceneryTest, TriggersBodiesThatMoveAndCarsDoNotStopAStroke) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
    };
    // Each box covers -0.5 to 0.5 and the stroke passes through its middle, so all five points are
    // accepted only if the box is ignored. The car's body is Static like scenery, so its layer has
    // to be what sets it apart.
    const Case cases[] = {
        {"a trigger",
         [](GameObject& go) { go.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true); }},
        {"a dynamic body",
         [](GameObject& go) {
             go.AddComponent<engine::Rigidbody2D>()->SetBodyType(
                 engine::RigidbodyType2D::Kinematic);
         }},
        {"a car waiting",
         [](GameObject& go) {
             go.SetLayer(engine::PhysicsLayers::kCar);
             go.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_->SetState(GameState::WAITDRAW);
        GameObject* box = Box("Thing", {0, 0}, {1, 1});
        c.make(*box);
        Stroke({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}});
        EXPECT_EQ(game_->state(), GameState::PLAY);
        EXPECT_EQ(Points().size(), 5u);
        // Both the box and the finished line go, and a frame passes, so that the next case starts
        // with a free path.
        GameObject::Destroy(box);
        draw_->ClearDrawedLine();
        Frames(1);
    }
}

TEST_F(LineDrawControllerTest, APressWithoutTheLastReleaseDropsTheOpenStroke) {
    Press({-2, 0});
    Move({-1, 0});
    ASSERT_EQ(LineObjects(), 1);
    // The release was lost; the next press begins again.
    Press({-2, 1});
    Move({-1, 1});
    Move({0, 1});
    Frames(1);
    EXPECT_EQ(LineObjects(), 1);
    Release();
    EXPECT_EQ(LineObjects(), 1);
    // Three points are those of the second stroke alone; the two drawn before the lost release are
    // not carried over.
    EXPECT_EQ(draw_->lineDrawed->pointsCount, 3);
    // Setting a level up leaves no line, an open stroke included.
    game_->SetState(GameState::WAITDRAW);
    Press({-2, 0});
    Move({-1, 0});
    // Clearing works in the middle of a stroke too: it removes the open line, ends the drawing and
    // stops its sound, without waiting for a release.
    draw_->ClearDrawedLine();
    Frames(1);
    EXPECT_EQ(LineObjects(), 0);
    EXPECT_FALSE(draw_->isDrawing);
    EXPECT_THAT(DrawSounds().back(), "stop");
}
