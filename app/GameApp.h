#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class Engine;
class KeyValueStore;
class TimeSource;
class VirtualTimeSource;
}  // namespace engine

// The running game with everything it stands on: data directory, log file, saved values,
// clock, engine and its systems, and the scenes. The window loop and the headless driver
// each drive one.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Prepares everything and loads the first scene; false with a message when the app cannot
    // start (the data directory cannot be made).
    bool Boot(std::string& error);

    engine::Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }
    engine::KeyValueStore& store() { return *store_; }
    // Headless runs only: the clock the driver advances.
    engine::VirtualTimeSource* virtualTime() { return virtualTime_; }

    // One frame of `seconds`; in headless runs the virtual clock moves first.
    void Frame(float seconds);

private:
    AppOptions options_;
    std::string dataDir_;
    std::unique_ptr<engine::TimeSource> time_;
    engine::VirtualTimeSource* virtualTime_ = nullptr;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};
