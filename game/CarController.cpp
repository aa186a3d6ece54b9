/*
 * Drives a car through one attempt: Start freezes it, the first FixedUpdate in PLAY switches on
 * its motors and frees its bodies, and trigger contacts end the run. The flags isReachedGoal,
 * isStop and isDestroyed record the ending and are tested by the handlers that follow, so they are
 * set before the level is told. Goals and losses go to the level controller, but a DESTROYER's end
 * is not reported as a loss. While a NORMALCAR drives, its speed is also watched so the level can
 * tell when it is stuck.
 */
#include "game/CarController.h"

#include <string>

#include "data/SaveKeys.h"
#include "data/SettingController.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "game/GoalController.h"
#include "game/LevelController.h"
#include "game/ReferencedComponent.h"
#include "game/Stickman.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "tools/Debug.h"

using engine::RigidbodyType2D;

namespace {

void PlaySound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(name);
}
void StopSound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Stop(name);
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Gives the object behind a component, or null for a null component, so that SetActive can take
// either without a check at each call.
template <class T>
engine::GameObject* ObjectOf(T* component) {
    return component ? &component->gameObject() : nullptr;
}

engine::Rigidbody2D* WheelOf(engine::WheelJoint2D* joint) {
    return joint ? joint->connectedBody() : nullptr;
}

// "SpawnSmoke: smoke_2" for prefabs/templates/smoke_2.json.
std::string TemplateName(const engine::DataPrefab& prefab) {
    std::string name = prefab.displayName();
    // Cuts the folder, then the extension: "prefabs/templates/smoke_2.json" becomes "smoke_2.json"
    // and then "smoke_2". A name whose last dot is its first character is kept whole.
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

void CarController::ReadFields(const engine::FieldReader& f) {
    std::string type = f.String("carType", "NORMALCAR");
    if (type == "DESTROYER") {
        carType = CarType::DESTROYER;
    } else if (type != "NORMALCAR") {
        f.Error("carType", "expected \"NORMALCAR\" or \"DESTROYER\"; NORMALCAR is used");
    }
    bodyCol = ReferencedComponent<engine::Collider2D>(f, "bodyCol", "Collider2D");
    bodyRig = ReferencedComponent<engine::Rigidbody2D>(f, "bodyRig", "Rigidbody2D");
    carBody = f.Reference("carBody");
    explosive = ReferencedComponent<engine::SkeletonAnimation>(f, "explosive", "SkeletonAnimation");
    smokeExhausted = f.Reference("smokeExhausted");
    smokeDustRoad =
        ReferencedComponent<engine::ParticleSystem>(f, "smokeDustRoad", "ParticleSystem");
    TractionFront = f.Bool("TractionFront", TractionFront);
    TractionBack = f.Bool("TractionBack", TractionBack);
    frontWheel = JointHolding(f, "frontWheel");
    backWheel = JointHolding(f, "backWheel");
    maxSpeed = f.Float("maxSpeed", maxSpeed);
    torque = f.Float("torque", torque);
}

// Turns the wheel object named in the data into the joint that holds it, by comparing each joint's
// connected body with that object. A field that gives no object returns null without a report from
// here; a wheel that no joint holds is reported as an error.
engine::WheelJoint2D* CarController::JointHolding(const engine::FieldReader& f,
                                                  const char* field) const {
    // Both joints sit on the body's object, so the field names the wheel a joint holds.
    engine::GameObject* wheel = f.Reference(field);
    if (!wheel) return nullptr;
    for (auto* joint : gameObject().GetComponents<engine::WheelJoint2D>()) {
        if (joint->connectedBody() && &joint->connectedBody()->gameObject() == wheel) return joint;
    }
    f.Error(field, "no WheelJoint2D of the car holds \"" + wheel->name() + "\"");
    return nullptr;
}

void CarController::Start() {
    if (explosive) explosive->gameObject().SetActive(false);
    SetActive(ObjectOf(smokeDustRoad), false);
    SetActive(carBody, true);
    StopSound("CarRun");
    if (bodyRig) bodyRig->SetBodyType(RigidbodyType2D::Static);
    // The wheels wait frozen too: springing on their joints they would never come quite to
    // rest, and the same line would start the car from a different bounce each attempt.
    SetWheelsBodyType(RigidbodyType2D::Static);
    // Other cars read this tag in OnTriggerEnter2D: a NORMALCAR that touches an object tagged
    // DESTROYER explodes.
    gameObject().SetTag(carType == CarType::DESTROYER ? "DESTROYER" : "NORMALCAR");
}

void CarController::SpawnSmoke(const engine::DataPrefab& smoke) {
    Debug::Log("SpawnSmoke: " + TemplateName(smoke));
    if (!smokeExhausted) return;
    engine::GameObject* go = engine::GameObject::Instantiate(smoke, &smokeExhausted->transform());
    if (!go) return;
    currentSmokeGO.reset(go);
    GameController* game = GameController::instance();
    const ShopController* shop = game ? game->shopController : nullptr;
    const ShopDatabase* db = shop ? shop->shopDatabase.get() : nullptr;
    // The scale comes from the shop entry of the car saved as current. If the game, shop, database
    // or entry is missing, the template keeps its own scale.
    if (const CarData* car =
            db ? db->getCarData(engine::PlayerPrefs::GetInt(SaveKeys::kCurrentCar)) : nullptr) {
        go->transform().SetLocalScale({car->smokeCustomScale[0], car->smokeCustomScale[1]});
    }
    // StartDriving shows the trail again through currentSmokeGO.
    go->SetActive(false);
    // The exhaust point is the pipe's mouth: the trail starts right on it.
    go->transform().SetLocalPosition({0.0f, 0.0f});
}

// Uses isCarRunning to notice the change into PLAY: the first step there calls StartDriving, later
// steps watch the speed of a NORMALCAR. Any other state clears the flag, so a return to PLAY
// starts the motors anew.
void CarController::FixedUpdate() {
    GameController* game = GameController::instance();
    if (!game) return;
    if (game->state() != GameState::PLAY) {
        // Cars coast without drive in every other state, WIN and LOSE included.
        isCarRunning = false;
        SetMotorsOff();
        StopSound("CarRun");
        return;
    }
    if (!isCarRunning) {
        StartDriving();
    } else if (carType == CarType::NORMALCAR) {
        CheckSpeed();
    }
}

void CarController::StartDriving() {
    isCarRunning = true;
    // Stores the drive in motorFront or motorBack even when the joint is missing. A wheel whose
    // Traction flag is off is skipped, so its motor stays off and it rolls freely.
    auto drive = [this](engine::WheelJoint2D* joint, engine::JointMotor2D& motor) {
        motor.motorSpeed = -maxSpeed;
        motor.maxMotorTorque = torque;
        if (!joint) return;
        joint->SetMotor(motor);
        joint->SetUseMotor(true);
    };
    if (TractionFront) drive(frontWheel, motorFront);
    if (TractionBack) drive(backWheel, motorBack);
    SetActive(smokeExhausted, true);
    SetActive(currentSmokeGO.get(), true);
    // Dust only while the car drives; the template emits it by distance travelled.
    SetActive(ObjectOf(smokeDustRoad), true);
    PlaySound("CarRun");
    SetWheelsBodyType(RigidbodyType2D::Dynamic);
    if (bodyRig) bodyRig->SetBodyType(RigidbodyType2D::Dynamic);
}

void CarController::SetWheelsBodyType(RigidbodyType2D type) {
    for (engine::WheelJoint2D* joint : {frontWheel, backWheel}) {
        if (joint && joint->connectedBody()) joint->connectedBody()->SetBodyType(type);
    }
}

void CarController::SetMotorsOff() {
    if (frontWheel) frontWheel->SetUseMotor(false);
    if (backWheel) backWheel->SetUseMotor(false);
}

void CarController::CheckSpeed() {
    // Held only while the car is really slow, and cleared as soon as it moves again, so the
    // restart hint follows the cars.
    float speed = bodyRig ? bodyRig->velocity().Length() : 0.0f;
    // The comparison is strict: 0.15 m/s counts as stuck, exactly 0.2 does not. A car without
    // bodyRig reads as speed 0 and so counts as stuck while it runs.
    isStuck = isCarRunning && !isReachedGoal && !isStop && !isDestroyed && speed < kStuckSpeed;
    if (LevelController* lc = level()) lc->RefreshCarStuck(*this);
}

// Clears the flag and tells the level at once. Waiting for CheckSpeed would not do, because it
// runs in PLAY alone and the ending may already have changed the state.
void CarController::LeaveStuckWatch() {
    isStuck = false;
    if (LevelController* lc = level()) lc->RefreshCarStuck(*this);
}

// The goal is tested before the tags, so reaching it wins over whatever tag the goal object
// carries. Goals and DESTROYER contacts matter to a NORMALCAR only; KILLZONE, Ground and Human
// apply to both types.
void CarController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (carType == CarType::NORMALCAR) {
        if (!isReachedGoal && IsTargetGoal(object)) {
            ReachGoal();
            return;
        }
        if (object.CompareTag("DESTROYER")) {
            DestroyCar();
            return;
        }
    }
    // No goal test is needed here, since DestroyCar itself returns for a car that has reached its
    // goal.
    if (object.CompareTag("KILLZONE")) {
        DestroyCar();
    } else if (object.CompareTag("Ground") && !isReachedGoal) {
        Debug::Log("Body car touched ground");
        DestroyCar();
    } else if (object.CompareTag("Human") && !isReachedGoal && !isStop) {
        Debug::Log("Car Hit Human !!!");
        // The collider may sit on a part of the figure, so the Stickman is looked up through the
        // parents.
        if (auto* figure = object.GetComponentInParent<Stickman>()) figure->OnCarHit();
        StopCar();
    }
}

bool CarController::IsTargetGoal(const engine::GameObject& object) const {
    // The goal's trigger may sit on one of its children.
    const engine::GameObject* goal = targetGoal.get();
    if (!goal) return false;
    // Walks from the touched object up to the root, so a trigger two levels below the goal still
    // matches it.
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == goal) return true;
    }
    return false;
}

// Needs a live targetGoal, because goal is used without a check. OnTriggerEnter2D calls it only
// after IsTargetGoal has matched that object.
void CarController::ReachGoal() {
    engine::GameObject* goal = targetGoal.get();
    isReachedGoal = true;
    Debug::Log("Reached the goal" + goal->name());
    if (auto* flag = goal->GetComponentInChildren<GoalController>()) {
        if (engine::SkeletonAnimation* spine = flag->flagSpine.get()) {
            spine->SetAnimation(0, "xoay", false);
            // Queued on the same track, so it follows the single run of "xoay" and then loops.
            if (spine->HasAnimation("idle")) spine->AddAnimation(0, "idle", true);
        }
        flag->FireConfetti();
    }
    HitGoal();
}

void CarController::HitGoal() {
    Debug::Log("Hit goal");
    StopSound("CarRun");
    PlaySound("BalloonPop");
    if (LevelController* lc = level()) lc->onHitTarget();
    // Set here too, so a direct call of HitGoal makes the goal final just as ReachGoal does.
    isReachedGoal = true;
    LeaveStuckWatch();
}

void CarController::DestroyCar() {
    if (isReachedGoal) return;
    Debug::Log("DestroyCar !!!");
    // Set before the level is called, so the level finds the car marked as destroyed when it looks
    // at it.
    isDestroyed = true;
    LeaveStuckWatch();
    if (carType == CarType::NORMALCAR) {
        if (LevelController* lc = level()) lc->OnCarDestroyed();
    }
    if (explosive) {
        explosive->gameObject().SetActive(true);
        explosive->SetAnimation(0, "exp", false);
    }
    SetActive(ObjectOf(WheelOf(frontWheel)), false);
    SetActive(ObjectOf(WheelOf(backWheel)), false);
    // The wheels are gone by now; a static body stays where the car blew up instead of falling,
    // and so keeps the explosion in place.
    if (bodyRig) bodyRig->SetBodyType(RigidbodyType2D::Static);
    if (bodyCol) {
        bodyCol->SetIsTrigger(true);
        bodyCol->SetEnabled(false);
    }
    SetActive(ObjectOf(smokeDustRoad), false);
    SetActive(currentSmokeGO.get(), false);
    SetActive(carBody, false);
    StopSound("CarRun");
    PlaySound("Explosive");
    Vibrate();
}

void CarController::StopCar() {
    // A second contact while skidding ends here, so the loss, the brake sound and the vibration
    // are not repeated.
    if (isReachedGoal || isStop) return;
    Debug::Log("StopCar");
    isStop = true;
    LeaveStuckWatch();
    // Zero speed and zero torque take the drive away; the stopping comes from freezing the wheels'
    // rotation below.
    motorFront = {0.0f, 0.0f};
    motorBack = {0.0f, 0.0f};
    auto brake = [](engine::WheelJoint2D* joint, const engine::JointMotor2D& motor) {
        if (!joint) return;
        joint->SetMotor(motor);
        // Locked wheels: the car skids to a halt.
        if (engine::Rigidbody2D* wheel = WheelOf(joint)) wheel->SetFreezeRotation(true);
    };
    brake(frontWheel, motorFront);
    brake(backWheel, motorBack);
    if (carType == CarType::NORMALCAR) {
        if (LevelController* lc = level()) lc->OnCarDestroyed();
    }
    if (bodyCol) {
        bodyCol->SetIsTrigger(true);
        bodyCol->SetEnabled(false);
    }
    SetActive(currentSmokeGO.get(), false);
    StopSound("CarRun");
    PlaySound("CarBrake");
    Vibrate();
}

// An assigned levelControl wins; otherwise the current level's controller is used. The result can
// be null, so callers check it.
LevelController* CarController::level() const {
    if (LevelController* lc = levelControl.get()) return lc;
    return LevelController::instance();
}

void CarController::Vibrate() const {
    GameController* game = GameController::instance();
    if (SettingController* settings = game ? game->settingController : nullptr) {
        settings->DoVibrate();
    }
}
