/*
 * Builds a small physics scene in code: a motor-driven car heads for a gap, and the player draws a
 * line for it to cross on. RegisterScene supplies the camera, the background and the PhysicsDemo
 * component, whose Start makes the cliffs, the car, the line object and the screen controls.
 * Update turns pointer movement into points_, which feed both the visible line and its edge
 * collider. ResetDemo replaces the car and empties the stroke, while the cliffs and the line
 * object stay.
 */
#include "tools/PhysicsDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileSet.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Over the left cliff, which spans x -6 to -2 with its top at y = -2. By the wheel numbers written
// in BuildCar, the wheels' lowest point is -1.1 - 0.32 - 0.32 = -1.74, so the car starts just
// above the ground and drops onto it.
const Vec2 kCarStart{-3.6f, -1.1f};
constexpr float kWheelSpeed = 540.0f;  // degrees per second; negative turns drive to +x
constexpr float kLineWidth = 0.3f;

// Makes a wheel as a sibling of the car, not as its child: it has a body of its own, and only the
// joint, which sits on the car, ties the two together. For that reason ResetDemo has to destroy
// the wheels separately. The same offset places the wheel and anchors the joint, so the wheel
// starts where the joint holds it.
engine::Rigidbody2D* Wheel(const char* name, GameObject& car, Vec2 offset, float radius) {
    GameObject* wheel = GameObject::Create(name, car.transform().parent());
    wheel->transform().SetPosition(car.transform().position() + offset);
    auto* sprite = wheel->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("wheel_0");
    sprite->sortingOrder = 3;
    auto* body = wheel->AddComponent<engine::Rigidbody2D>();
    auto* collider = wheel->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(radius);
    collider->SetSharedMaterial({0.9f, 0.0f});
    auto* joint = car.AddComponent<engine::WheelJoint2D>();
    joint->SetConnectedBody(body);
    joint->SetAnchor(offset);
    joint->SetSuspension({0.7f, 4.0f, 90.0f});
    joint->SetMotor({-kWheelSpeed, 40.0f});
    joint->SetUseMotor(true);
    return body;
}

}  // namespace

void PhysicsDemo::RegisterScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(kSceneIndex, "PhysicsDemo", [] {
        GameObject::Create("Main Camera")->AddComponent<engine::Camera2D>();
        GameObject* background = GameObject::Create("background");
        auto* sky = background->AddComponent<engine::SpriteRenderer>();
        sky->SetSprite("bg_meadow_l1");
        sky->sortingLayer = -10;
        GameObject::Create("PhysicsDemo")->AddComponent<PhysicsDemo>();
    });
}

void PhysicsDemo::Start() {
    BuildGround();
    BuildCar();

    GameObject* line = GameObject::Create("drawnLine");
    line_ = line->AddComponent<engine::LineRenderer>();
    line_->SetWidth(kLineWidth, kLineWidth);
    line_->numCapVertices = 6;
    line_->numCornerVertices = 4;
    line_->SetColors(engine::Color::Hex(0x3a2f5b), engine::Color::Hex(0x2b2340));
    line_->sortingOrder = 5;
    // A static body neither falls nor gives way, so the line stays where it was drawn and can
    // carry the car.
    line->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    lineCollider_ = line->AddComponent<engine::EdgeCollider2D>();
    // The radius reaches out to both sides of the points, 0.15 each way, which makes the solid
    // line as thick as the visible one.
    lineCollider_->SetEdgeRadius(kLineWidth * 0.5f);

    engine::Canvas* canvas = engine::Canvas::Create("Canvas", 0);
    auto* rect = engine::RectTransform::Create("resetButton", &canvas->transform());
    rect->SetPinned({0.5f, 0.0f}, {480, 150}, {0, 180});
    rect->gameObject().AddComponent<engine::UiImage>()->SetSprite("btn_blue");
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ResetDemo(); });
    auto* labelRect = engine::RectTransform::Create("label", &rect->transform());
    labelRect->SetStretch();
    auto* label = labelRect->gameObject().AddComponent<engine::Text>();
    label->text = "Reset";
    label->fontSize = 64;
    label->fontStyle = engine::FontStyle::Bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::White();
    // The label lies over the whole button and would otherwise catch the presses meant for it.
    label->raycastTarget = false;

    auto* hintRect = engine::RectTransform::Create("hint", &canvas->transform());
    hintRect->SetPinned({0.5f, 1.0f}, {1000, 200}, {0, -200});
    auto* hint = hintRect->gameObject().AddComponent<engine::Text>();
    hint->text = "Draw a bridge over the gap";
    hint->fontSize = 56;
    hint->fontStyle = engine::FontStyle::Bold;
    hint->alignment = engine::TextAnchor::MiddleCenter;
    hint->color = engine::Color::White();
    hint->raycastTarget = false;
}

void PhysicsDemo::BuildGround() {
    auto tiles = engine::TileSet::Ground("grass");
    // Two cliffs with a 3 m gap between them.
    const struct {
        const char* name;
        int fromX, toX;
    } cliffs[] = {{"leftGround", -6, -2}, {"rightGround", 1, 6}};
    for (const auto& cliff : cliffs) {
        GameObject* ground = GameObject::Create(cliff.name);
        auto* map = ground->AddComponent<engine::Tilemap>();
        map->SetTileSet(tiles);
        // toX itself is left out: the left cliff fills columns -6 to -3 and the right one 1 to 5,
        // which leaves the gap from x = -2 to 1.
        for (int x = cliff.fromX; x < cliff.toX; ++x) {
            map->SetTile({x, -3}, tiles->IndexOf("top"));
            for (int y = -10; y < -3; ++y)
                map->SetTile({x, y}, tiles->IndexOf("fill"));
        }
        // One box per cliff gives the wheels a flat top without joints between tiles. For the left
        // cliff the width is -2 - (-6) = 4 and the centre -6 + 2 = -4; the height of 7 around -5.5
        // runs from y = -9 up to -2.
        auto* collider = ground->AddComponent<engine::BoxCollider2D>();
        float width = static_cast<float>(cliff.toX - cliff.fromX);
        collider->SetSize({width, 7.0f});
        collider->SetOffset({cliff.fromX + width * 0.5f, -5.5f});  // top at y = -2
    }
}

// Used by Start and again by ResetDemo, so whatever it creates has to be reachable through
// carBodies_ for the next reset to remove it.
void PhysicsDemo::BuildCar() {
    car_ = GameObject::Create("car");
    // Must come before the wheels are made, because Wheel places them relative to the car's
    // position at that moment.
    car_->transform().SetPosition(kCarStart);
    auto* sprite = car_->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("car_0");
    sprite->sortingOrder = 2;
    auto* body = car_->AddComponent<engine::Rigidbody2D>();
    auto* box = car_->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2.0f, 0.6f});
    box->SetDensity(2.0f);
    // The assignment starts a new list with the chassis; the two wheels are appended below.
    carBodies_ = {body};
    Vec2 front = sprite->sprite.Point("wheelFront", {0.56f, -0.32f});
    Vec2 back = sprite->sprite.Point("wheelBack", {-0.56f, -0.32f});
    auto radius = static_cast<float>(sprite->sprite.Number("wheelRadius", 0.32));
    carBodies_.push_back(Wheel("frontWheel", *car_, front, radius));
    carBodies_.push_back(Wheel("backWheel", *car_, back, radius));
}

// The chassis and the wheels are separate objects, each found through its body. The list is
// emptied before BuildCar fills it again, so it holds no pointers to destroyed bodies. The points,
// the visible line and the collider are cleared together, so no unseen line is left to drive on.
void PhysicsDemo::ResetDemo() {
    for (engine::Rigidbody2D* body : carBodies_) {
        GameObject::Destroy(&body->gameObject());
    }
    carBodies_.clear();
    points_.clear();
    line_->SetPositionCount(0);
    lineCollider_->SetPoints({});
    BuildCar();
}

void PhysicsDemo::Update() {
    engine::Camera2D* camera = engine::Camera2D::main();
    // Without a main camera the pointer cannot be turned into a place in the world.
    if (!camera) return;
    // A press meant for the game starts a new stroke in place of the old one, so there is one line
    // at a time. While the pointer is held, drawing_ lets points in only for a stroke begun this
    // way; a hold that began otherwise adds nothing.
    if (engine::Input::GetPointerDownForGame()) {
        drawing_ = true;
        points_.clear();
        line_->SetPositionCount(0);
    }
    if (drawing_ && engine::Input::GetPointer()) {
        Vec2 p = camera->ScreenToWorld(engine::Input::pointerPosition());
        // Measured from the last point kept, not from the last frame, so slow movement still adds
        // up: straight steps of 0.04, 0.05 and 0.03 add a point at the third, 0.12 away. A resting
        // pointer adds none, which keeps the list short and its segments from shrinking to almost
        // nothing.
        if (points_.empty() || Vec2::Distance(points_.back(), p) >= 0.1f) {
            points_.push_back(p);
            line_->AddPosition(p);
            // An edge needs two ends, so the collider takes the stroke's shape from the second
            // point on and is given the whole list each time it grows.
            if (points_.size() >= 2) lineCollider_->SetPoints(points_);
        }
    }
    // Ends the stroke but keeps its points, so the line stays solid until the next press or a
    // reset.
    if (drawing_ && engine::Input::GetPointerUp()) drawing_ = false;
}
