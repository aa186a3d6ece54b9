/*
 * Measures road contact by probing a slightly enlarged circle around each wheel of the driving
 * cars on every physics step. The engine calls FixedStep, which follows the game state: waiting
 * for a line clears the counts, play adds to them, and other states leave them alone so that they
 * can be read after a win or loss. The car list is cached between steps, and each cached car is
 * checked again before it is counted. The "wheels" query reads the same totals.
 */
#include "app/WheelContactMeter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/CarController.h"
#include "game/GameController.h"

namespace {

// A wheel resting on a surface sits within the solver's slop of it; a gap wider than this is
// air.
constexpr float kTouchMargin = 0.03f;

// A car consists of its chassis body and the bodies on its two wheel joints. A collider without a
// body cannot belong to it, so bodiless ground still counts as something to touch.
bool PartOfCar(const engine::Collider2D& collider, const CarController& car) {
    const engine::Rigidbody2D* body = collider.attachedRigidbody();
    if (!body) return false;
    if (body == car.bodyRig) return true;
    for (const engine::WheelJoint2D* joint : {car.frontWheel, car.backWheel}) {
        if (joint && body == joint->connectedBody()) return true;
    }
    return false;
}

bool WheelTouches(const engine::WheelJoint2D* joint, const CarController& car) {
    if (!joint || !joint->connectedBody()) return false;
    engine::GameObject& wheel = joint->connectedBody()->gameObject();
    auto* circle = wheel.GetComponent<engine::CircleCollider2D>();
    if (!circle || !wheel.activeInHierarchy()) return false;
    engine::Vec2 scale = wheel.transform().lossyScale();
    // The larger axis sets the size, and fabs keeps a mirrored wheel's radius positive. A radius
    // of 0.5 at scale (-1, 1.2) gives 0.6, and the probe below then reaches 0.63.
    float radius = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    engine::Vec2 centre = wheel.transform().TransformPoint(circle->offset());
    // Without the car check, a wheel would find its own collider and appear to touch at all times.
    // Other cars do count as solid.
    auto solid = [&car](const engine::Collider2D& other) {
        return !other.isTrigger() && !PartOfCar(other, car);
    };
    return engine::Physics2D::OverlapCircleFirst(centre, radius + kTouchMargin, solid) != nullptr;
}

}  // namespace

WheelContactMeter::WheelContactMeter(engine::Engine& engine) : engine_(engine) {
    // The engine holds this object's address from here until the destructor removes it, so the
    // engine must outlive the meter.
    engine_.AddSystem(this);
}

WheelContactMeter::~WheelContactMeter() {
    engine_.RemoveSystem(this);
}

void WheelContactMeter::FixedStep(float) {
    GameController* game = GameController::instance();
    if (!game) return;
    if (game->state() != GameState::PLAY) {
        if (game->state() == GameState::WAITDRAW) counts_ = {};
        playing_ = false;
        return;
    }
    // Must run before playing_ is set: FindCars reads it as the previous step's state to notice
    // that play has just begun.
    FindCars();
    playing_ = true;
    for (const engine::Ref<CarController>& ref : cars_) {
        // What FindObjectsOfType leaves out: gone, being destroyed, or inactive.
        CarController* car = ref.get();
        if (!car || car->isDestroying() || car->gameObject().isDestroying() ||
            !car->gameObject().activeInHierarchy()) {
            continue;
        }
        bool destroyed = car->carBody && !car->carBody->activeSelf();
        // The list also holds cars of other types, and cars that have stopped, arrived or lost
        // their body; their wheels would distort the figures.
        if (car->carType != CarController::CarType::NORMALCAR || !car->isCarRunning ||
            car->isReachedGoal || car->isStop || destroyed) {
            continue;
        }
        bool front = WheelTouches(car->frontWheel, *car);
        bool back = WheelTouches(car->backWheel, *car);
        // Counted per car, so two cars driving for 100 steps add 200. A step with just the front
        // wheel down raises steps and frontTouching by one each.
        ++counts_.steps;
        counts_.frontTouching += front;
        counts_.backTouching += back;
        counts_.bothTouching += front && back;
    }
}

void WheelContactMeter::FindCars() {
    // Cars come with the level (its set-up makes components) and are in place when play
    // begins: looking again when either happens finds every car the scene holds.
    uint64_t newest = engine_.scenes().lastComponentNumber();
    // Both conditions matter: a new play phase forces a search even if the number is unchanged,
    // and a new number forces one in the middle of play.
    if (playing_ && newest == carsFoundAt_) return;
    cars_.clear();
    for (CarController* car : engine::GameObject::FindObjectsOfType<CarController>())
        cars_.emplace_back(car);
    // Stores the number read before the search, so a component made after that reading triggers
    // another search.
    carsFoundAt_ = newest;
}

double WheelContactMeter::share() const {
    return counts_.steps ? static_cast<double>(counts_.bothTouching) / counts_.steps : 1.0;
}

// The handler keeps a reference, so the meter must be alive whenever the query is handled.
void AddWheelDriverQuery(HeadlessDriver& driver, const WheelContactMeter& meter) {
    driver.AddQuery("wheels",
                    [&meter](const nlohmann::json&, nlohmann::json& answer, std::string&) {
                        const WheelContactMeter::Counts& c = meter.counts();
                        answer["steps"] = c.steps;
                        answer["bothTouching"] = c.bothTouching;
                        answer["frontTouching"] = c.frontTouching;
                        answer["backTouching"] = c.backTouching;
                        answer["share"] = meter.share();
                        return true;
                    });
}
