/*
 * Moves a bar between two points of the scene and keeps a rod picture stretched behind it. Start
 * puts the bar at the end it lifts away from; DoLift later tweens its local height to the opposite
 * end, through the physics body when that is kinematic. LateUpdate refits the rod to wherever the
 * bar is, so the lift code needs to know nothing about it. A missing reference makes the step that
 * needs it do nothing.
 */
#include "game/TrapPushBar.h"

#include <cmath>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "tools/Debug.h"

std::string LiftTypeName(LiftType type) {
    switch (type) {
        case LiftType::UP:
            return "UP";
        case LiftType::DOWN:
            return "DOWN";
    }
    return std::to_string(static_cast<int32_t>(type));
}

void TrapPushBar::ReadFields(const engine::FieldReader& f) {
    // "type" names the component in a file, so the field is written "liftType".
    if (f.Has("liftType")) {
        std::string name = f.String("liftType", LiftTypeName(type));
        if (name == "UP") {
            type = LiftType::UP;
        } else if (name == "DOWN") {
            type = LiftType::DOWN;
        } else {
            f.Error("liftType", "expected \"UP\" or \"DOWN\"; " + LiftTypeName(type) + " is kept");
        }
    }
    pushBar.reset(f.Reference("pushBar"));
    upPoint.reset(f.Reference("upPoint"));
    downPoint.reset(f.Reference("downPoint"));
    timeLift = f.Float("timeLift", timeLift);
    pushRod.reset(f.Reference("pushRod"));
    rodBase.reset(f.Reference("rodBase"));
}

void TrapPushBar::Start() {
    engine::GameObject* start = nullptr;
    switch (type) {
        case LiftType::DOWN:
            start = upPoint.get();
            break;
        case LiftType::UP:
            start = downPoint.get();
            break;
        default:
            Debug::Log("Check type ? " + LiftTypeName(type));
            break;
    }
    // This copies the whole world position, while DoLift changes just the height, so the sideways
    // place set here lasts through the lift. With a type outside the enumeration the bar stays
    // where the scene put it.
    if (start && pushBar) pushBar->transform().SetPosition(start->transform().position());
    StretchRod();
}

void TrapPushBar::DoLift() {
    engine::GameObject* end = nullptr;
    if (type == LiftType::UP) end = upPoint.get();
    if (type == LiftType::DOWN) end = downPoint.get();
    engine::GameObject* bar = pushBar.get();
    if (!end || !bar) return;
    const float to = end->transform().localPosition().y;
    engine::Transform& t = bar->transform();
    engine::KillTweensOf(t);
    auto* body = bar->GetComponent<engine::Rigidbody2D>();
    if (!body || !body->isKinematic()) {
        engine::TweenLocalY(t, to, timeLift);
        return;
    }
    // Sweeping the body gives it the speed of the move, so a car on the bar is thrown, not
    // teleported.
    engine::Ref<engine::Rigidbody2D> ref(body);
    engine::TweenFloat([&t] { return t.localPosition().y; },
                       [&t, ref](float y) {
                           engine::Rigidbody2D* rb = ref.get();
                           if (!rb) return;
                           engine::Vec2 local{t.localPosition().x, y};
                           engine::Transform* parent = t.parent();
                           // The tween runs on the local height, but the body is given a world
                           // point: under an unrotated, unscaled parent at (10, 5), local (2, 3)
                           // becomes (12, 8).
                           rb->MovePosition(parent ? parent->TransformPoint(local) : local);
                       },
                       to, timeLift)
        .SetTarget(bar);
}

void TrapPushBar::LateUpdate() {
    StretchRod();
}

void TrapPushBar::StretchRod() {
    engine::GameObject* rod = pushRod.get();
    if (!rod || !rodBase || !pushBar) return;
    const engine::Vec2 base = rodBase->transform().position();
    // A span of (3, 4) is 5 long and points at about 53.1 degrees, so the rod turns to about
    // -36.9; a picture 2 high then gets a y scale of 2.5.
    const engine::Vec2 span = pushBar->transform().position() - base;
    auto* art = rod->GetComponent<engine::SpriteRenderer>();
    const float height = art ? art->drawSize().y : 1.0f;
    engine::Transform& t = rod->transform();
    t.SetPosition(base);
    // The rod's picture points up its own y axis.
    t.SetRotation(std::atan2(span.y, span.x) * 57.29578f - 90.0f);
    // A picture with no height gets a y scale of 0 instead of a division by zero.
    t.SetLocalScale({t.localScale().x, height > 0.0f ? span.Length() / height : 0.0f});
}
