/*
 * Turns trigger contacts of cars and drawn lines into one press and, with tapAndPush, one release.
 * The stay callback records each presser's collider id and presses if the button is up; the exit
 * callback removes the id and releases once none are left. isEnter holds the state between the
 * two, and both movements go through MoveTo.
 */
#include "game/PressureButton.h"

#include <algorithm>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/tween/Tweens.h"
#include "game/LevelEventRegistry.h"
#include "tools/Debug.h"

void PressureButton::ReadFields(const engine::FieldReader& f) {
    tapAndPush = f.Bool("tapAndPush", tapAndPush);
    pressRange = f.Float("pressRange", pressRange);
    LevelEventRegistry::ReadEventList(f, "onPressPush", onPressPush);
    LevelEventRegistry::ReadEventList(f, "onPressExit", onPressExit);
}

void PressureButton::Start() {
    // Press and Release both aim at heights measured from this one, so repeated presses do not add
    // up.
    startYPos = transform().localPosition().y;
}

bool PressureButton::IsCar(const engine::Collider2D& collider) {
    return collider.gameObject().CompareTag("NORMALCAR");
}

// A finished drawn line is put on the "NoDraw" layer.
bool PressureButton::IsLine(const engine::Collider2D& collider) {
    return collider.gameObject().layer() == engine::PhysicsLayers::kNoDraw;
}

void PressureButton::OnTriggerStay2D(engine::Collider2D& other) {
    const bool car = IsCar(other), line = IsLine(other);
    if (!car && !line) return;
    // Stay callbacks repeat while a collider rests here, so its id is added only once and a single
    // erase on exit is enough.
    if (std::find(pressers_.begin(), pressers_.end(), other.creationId()) == pressers_.end()) {
        pressers_.push_back(other.creationId());
    }
    if (car && !isEnter) {
        Debug::Log("Trigger enter press");
        Press();
    }
    if (line && !isEnter) {
        Debug::Log("Trigger enter press from the Line");
        Press();
    }
}

void PressureButton::OnTriggerExit2D(engine::Collider2D& other) {
    // The id goes first, so the empty test below sees only what remains: with two line colliders
    // on the button, the first exit leaves one and nothing is released.
    std::erase(pressers_, other.creationId());
    if (!tapAndPush || !isEnter || !pressers_.empty()) return;
    if (IsCar(other) || IsLine(other)) Release();
}

void PressureButton::Press() {
    MoveTo(startYPos - pressRange);
    // Set before the event fires, so listeners already see the button as pressed.
    isEnter = true;
    onPressPush.Invoke();
}

void PressureButton::Release() {
    MoveTo(startYPos);
    isEnter = false;
    onPressExit.Invoke();
}

void PressureButton::MoveTo(float localY) {
    // A press during the rise replaces the running tween; otherwise two tweens would pull the same
    // height in different directions.
    engine::KillTweensOf(transform());
    engine::TweenLocalY(transform(), localY, kMoveTime);
}
