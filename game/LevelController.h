#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
class CarController;
class SpawnPoint;

// One per level object: sets the level up on its first frame (targets, cars, ground) and
// judges the attempt (goal targets reached, cars lost, stuck cars).
class LevelController : public engine::Component {
public:
    ~LevelController() override;

    // The controller of the most recently created level object.
    static LevelController* instance() { return instance_.get(); }

    int targetCount() const { return _targetCount; }
    // A value of 0 or less first declares the win, then is stored.
    void SetTargetCount(int value);

    // A player car reached its goal.
    void onHitTarget();
    void AllGoalTargetHitted();
    // A player car was destroyed or stopped.
    void OnCarDestroyed();
    // A stick figure died: every spawned car stops.
    void OnCarHitHuman();
    // A car's stuck state changed (or was checked): isHasCarStuck is held while any player
    // car that still drives towards its goal is stuck, whatever the others do.
    void RefreshCarStuck(CarController& car);

    // Cars placed in the level by hand.
    std::vector<CarController*> carControllers;
    // Goal object -> the spawn point whose car must reach it, in the level's order.
    std::vector<std::pair<engine::GameObject*, SpawnPoint*>> spawnControllers;
    // The level's group of ground tile maps (found among the children when empty).
    engine::GameObject* _tileMapGroup = nullptr;
    bool isHasCarDestroyed = false;
    bool isHasCarStuck = false;
    bool isLevelBonus = false;
    std::string customText;
    float TimeCD = 5.0f;  // seconds of stuck cars before the restart button shakes
    engine::RoutineHandle delaySetLoseCoroutine;

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "LevelController"; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine delaySetLose();

    static engine::Ref<LevelController> instance_;
    // The cars that have reported to the stuck watch.
    std::vector<engine::Ref<CarController>> stuckWatch_;
    int _targetCount = 0;
};
