#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/HeadlessDriver.h"
#include "app/ShippedLevels.h"
#include "app/WheelContactMeter.h"

class GameApp;

// Plays levels one after another in one headless game, through the driver's own commands, for
// the level tools: set a level up, draw a stroke, let it play out.
class LevelPlayer {
public:
    struct Outcome {
        bool taken = false;  // the stroke became a line and play started
        bool won = false;
        double seconds = 0;  // of play until the win or the loss (or the time limit)
        WheelContactMeter::Counts wheels;
    };

    // `app` has booted headless.
    explicit LevelPlayer(GameApp& app);

    // Waits for the first level and turns the adverts off, so nothing covers a level.
    bool Start(std::string& error);
    // The level set up again from scratch and waiting for its line, its cars in place.
    bool Load(const ShippedLevel& level, std::string& error);
    // Draws the stroke and plays until the level is won or lost, or `timeout` seconds passed.
    Outcome Play(const LevelStroke& stroke, double timeout);

    HeadlessDriver& driver() { return driver_; }

private:
    bool Send(const nlohmann::json& command, std::string& error, nlohmann::json* answer = nullptr);

    HeadlessDriver driver_;
    WheelContactMeter meter_;
};
