#include "game/LineDrawController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/GameAnalytics.h"
#include "data/SaveKeys.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/LineScript.h"
#include "shop/ShopController.h"

using engine::Vec2;

namespace {

void PlaySound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(name);
}
void StopSound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Stop(name);
}

}  // namespace

void LineDrawController::ReadFields(const engine::FieldReader& f) {
    if (f.Has("linePrefab")) {
        std::string path = f.String("linePrefab");
        linePrefab =
            engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" + path, path);
        if (!linePrefab) f.Error("linePrefab", "\"" + path + "\" cannot be loaded");
    }
    if (f.Has("noDrawLayer")) noDrawLayer = engine::LayerMask::GetMask(f.StringList("noDrawLayer"));
    linePointMinDistance = f.Float("linePointMinDistance", linePointMinDistance);
    lineWidth = f.Float("lineWidth", lineWidth);
}

void LineDrawController::Awake() {
    if (linePrefab) return;
    linePrefab = engine::DataPrefab::Load(
        engine::DataPrefab::assetDirectory() + "/" + kDefaultLinePrefab, kDefaultLinePrefab);
}

void LineDrawController::Start() {
    cantDrawOverLayerIndex = engine::PhysicsLayers::NameToLayer("NoDraw");
    // Looked up once: the search walks every object, and a long line is many components.
    if (!cam) cam.reset(engine::Camera2D::main());
}

void LineDrawController::Update() {
    GameController* game = GameController::instance();
    if (engine::Input::GetPointerDownForGame() && game && game->state() == GameState::WAITDRAW &&
        game->isConnectedInternet()) {
        BeginDraw();
    }
    // After BeginDraw, so that the touch-down point itself is the first point.
    if (currentDrawLine) Draw();
    if (engine::Input::GetPointerUp() && isDrawing) EndDraw();
}

void LineDrawController::BeginDraw() {
    // A press while a stroke is still open means its release was lost; that stroke is
    // dropped with the finished line, so one line at most is ever in the scene.
    ClearDrawedLine();
    isDrawing = true;
    LineScript* line = CreateLine();
    currentDrawLine.reset(line);
    line->UsePhysics(false);
    PlaySound("Draw");
    line->pointsMinDistance = linePointMinDistance;
    line->SetLineWidth(lineWidth);
    ReportLevelStart();
    if (GameController* game = GameController::instance()) game->SetTrackLevelPlayed();
}

void LineDrawController::ReportLevelStart() {
    int playedLevel = engine::PlayerPrefs::GetInt(SaveKeys::kPlayedLevel);
    int level = engine::PlayerPrefs::GetInt(SaveKeys::kLevel);
    bool isRestart = playedLevel == level;
    LevelController* levelController = LevelController::instance();
    if (levelController && levelController->isLevelBonus) {
        GameAnalytics::LogLevelBonusStart(level, isRestart);
    } else {
        GameAnalytics::LogLevelStart(level, isRestart);
    }
}

LineScript* LineDrawController::CreateLine() {
    engine::GameObject* go = nullptr;
    if (linePrefab) go = engine::GameObject::Instantiate(*linePrefab, &transform());
    LineScript* line = go ? go->GetComponent<LineScript>() : nullptr;
    if (!line) {
        // Drawing must never fail for want of a template: a plain line of the same parts.
        engine::Log::Error(std::string("LineDrawController: the line template ") +
                           (go ? "has no LineScript" : "is missing") + "; a plain line is used");
        if (go) engine::GameObject::Destroy(go);
        go = engine::GameObject::Create("Line", &transform());
        go->SetTag("Line");
        go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::EdgeCollider2D>();
        auto* renderer = go->AddComponent<engine::LineRenderer>();
        renderer->useWorldSpace = false;
        renderer->numCapVertices = 6;
        renderer->numCornerVertices = 4;
        renderer->SetColors(engine::Color::Hex(0x2b2340), engine::Color::Hex(0x2b2340));
        line = go->AddComponent<LineScript>();
    }
    // Local coordinates are world coordinates wherever the controller stands.
    go->transform().SetPosition({0.0f, 0.0f});
    go->transform().SetRotation(0.0f);
    return line;
}

void LineDrawController::Draw() {
    LineScript* line = currentDrawLine.get();
    if (!line) return;
    engine::Camera2D* camera = cam.get();
    if (!camera) return;
    Vec2 p = camera->ScreenToWorld(engine::Input::pointerPosition());
    // Out of reach the stroke ends, as at a no-draw area.
    if (Vec2::Distance(p, camera->transform().position()) > kMaxReach) {
        EndDraw();
        return;
    }
    // A cast of zero length tests the circle where it stands.
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast(p, lineWidth / 3.0f, Vec2{0.0f, 0.0f}, 1.0f, noDrawLayer);
    if (hit) {
        EndDraw();
        return;
    }
    // A line must not start inside the ground or a wall: on release the physics would fling
    // it out. The way from the last point is walked in short steps, so a quick flick cannot
    // jump across a thin wall; the line ends at the last free step.
    Vec2 from = line->pointsCount > 0 ? line->GetLastPoint() : p;
    float radius = lineWidth * kSceneryReach;
    float length = Vec2::Distance(from, p);
    int steps = std::max(1, static_cast<int>(std::ceil(length / radius)));
    Vec2 free = from;
    for (int i = line->pointsCount > 0 ? 1 : 0; i <= steps; ++i) {
        Vec2 at = from + (p - from) * (static_cast<float>(i) / static_cast<float>(steps));
        if (TouchesSolidScenery(at, radius)) {
            if (line->pointsCount > 0) line->AddPoint(free);
            EndDraw();
            return;
        }
        free = at;
    }
    line->AddPoint(p);
}

bool LineDrawController::TouchesSolidScenery(Vec2 center, float radius) const {
    static const uint32_t scenery = engine::LayerMask::GetMask({"Default", "Ground"});
    const engine::GameObject* drawing = currentDrawLine ? &currentDrawLine->gameObject() : nullptr;
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(center, radius, scenery)) {
        if (collider->isTrigger() || &collider->gameObject() == drawing) continue;
        // Only what stands still is scenery: a body that moves (a barrel, a car) is not.
        engine::Rigidbody2D* body = collider->attachedRigidbody();
        if (body && body->bodyType() != engine::RigidbodyType2D::Static) continue;
        return true;
    }
    return false;
}

void LineDrawController::EndDraw() {
    isDrawing = false;
    LineScript* line = currentDrawLine.get();
    if (!line) return;
    if (line->pointsCount < 2) {
        engine::GameObject::Destroy(&line->gameObject());
        currentDrawLine.reset();
        StopSound("Draw");
        return;
    }
    GameController* game = GameController::instance();
    if (ShopController* shop = game ? game->shopController : nullptr) {
        // The trial background lasts until the player commits a line.
        shop->tryingBackgroundID = 0;
        shop->isTryingBackground = false;
    }
    // Pressure buttons know a finished line by this layer.
    if (cantDrawOverLayerIndex < 0) {
        cantDrawOverLayerIndex = engine::PhysicsLayers::NameToLayer("NoDraw");
    }
    line->gameObject().SetLayer(cantDrawOverLayerIndex);
    line->UsePhysics(true);
    lineDrawed.reset(line);
    currentDrawLine.reset();
    StopSound("Draw");
    if (game) game->SetState(GameState::PLAY);
}

void LineDrawController::ClearDrawedLine() {
    if (LineScript* line = lineDrawed.get()) engine::GameObject::Destroy(&line->gameObject());
    lineDrawed.reset();
    CancelDraw();
}

void LineDrawController::CancelDraw() {
    isDrawing = false;
    LineScript* line = currentDrawLine.get();
    if (!line) return;
    engine::GameObject::Destroy(&line->gameObject());
    currentDrawLine.reset();
    StopSound("Draw");
}

void LineDrawController::OnApplicationPause(bool paused) {
    // The finger that was drawing is gone with the app; its release will never come.
    if (paused) CancelDraw();
}
