#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

#include "engine/core/EngineSystem.h"

class CarController;
class HeadlessDriver;

namespace engine {
class Engine;
}

// Watches the player's cars while they drive and counts, per physics step, whether each wheel
// touches something solid: how well the car holds the road. A car that takes off over an arch,
// lifts its front at the start or bounces on landing shows up as steps with a wheel in the air.
// Counting starts afresh whenever a level waits for its line.
class WheelContactMeter : public engine::EngineSystem {
public:
    struct Counts {
        int64_t steps = 0;         // steps with a player car driving (per car)
        int64_t bothTouching = 0;  // of them, with both wheels on something
        int64_t frontTouching = 0;
        int64_t backTouching = 0;
    };

    // Adds itself to the engine's systems (after physics, so it sees each step's result).
    explicit WheelContactMeter(engine::Engine& engine);
    ~WheelContactMeter() override;
    WheelContactMeter(const WheelContactMeter&) = delete;
    WheelContactMeter& operator=(const WheelContactMeter&) = delete;

    void FixedStep(float dt) override;
    const Counts& counts() const { return counts_; }
    // The share of counted steps with both wheels down; 1 before any step is counted.
    double share() const;

private:
    // The player's cars and the green ones, looked for when play begins and again only when
    // components were made since (the scene is not walked every step).
    void FindCars();

    engine::Engine& engine_;
    Counts counts_;
    std::vector<engine::Ref<CarController>> cars_;
    uint64_t carsFoundAt_ = 0;  // the scene's last component number when they were found
    bool playing_ = false;      // the last step was in PLAY
};

// {"cmd":"query","what":"wheels"}: "steps", "bothTouching", "frontTouching", "backTouching"
// and "share" since the level last waited for its line.
void AddWheelDriverQuery(HeadlessDriver& driver, const WheelContactMeter& meter);
