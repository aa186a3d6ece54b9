#pragma once

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

class EngineSystem;
class TimeSource;

// The running engine: clock, random source, objects and routines, and the frame loop.
// One exists at a time; the app (or a test) creates it and everything reaches it through
// Engine::Get() while it lives.
class Engine {
public:
    explicit Engine(const TimeSource& time, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet() { return current_; }
    // Whether the caller runs on the thread that made the running engine, the one thread that
    // may touch objects and scenes. Any thread may ask; false while no engine runs.
    static bool IsMainThread();
    // The app is closing: from here on nothing from another thread should reach the game.
    // Set by the app once the services stopped and before the scenes go, and by the
    // destructor; a new engine starts without it. Any thread may ask.
    void BeginShutdown();
    static bool ShuttingDown();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }

    // Systems are not owned; remove one before it dies.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // One frame after `realDelta` seconds of real time (see the body for the order).
    void Frame(float realDelta);

    // The application went to the background (true) or came back (false): every active
    // component hears OnApplicationPause.
    void SendApplicationPause(bool paused);
    bool inFrame() const { return inFrame_; }
    // Drops the time gathered towards the next fixed step, so the next one comes a whole step
    // from now: what follows depends on what happens from here, not on the frames before.
    void RestartFixedSteps() { fixedAccumulator_ = 0.0; }

    // Fixed steps run per frame at most; the rest of a long frame's time is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 10;

private:
    void RunFixedSteps();
    // One pass over the components with work in it (see ComponentPasses).
    template <class F>
    void RunPass(ComponentPasses::Pass pass, F&& call);
    template <class F>
    void ForEachComponent(F&& call);

    static Engine* current_;
    const TimeSource& time_;
    Clock clock_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
};

}  // namespace engine
