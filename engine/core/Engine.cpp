/*
 * Runs the game frame by frame and holds the one pointer through which the engine is reached.
 * Frame polls the systems, runs the fixed steps that are due, then update, routines and late
 * update, and ends the scene's frame before rendering. The passes use the scene manager's per-pass
 * lists, while the pause message walks its full component list. The thread id and shutdown flag
 * are atomic because any thread may ask for them.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {

// The thread of the running engine; a default id (no thread's) while none runs.
std::atomic<std::thread::id> g_mainThread;
std::atomic<bool> g_shuttingDown{false};

}  // namespace

Engine::Engine(const TimeSource& time, uint64_t seed)
    : time_(time), clock_(time), random_(seed), routines_(clock_) {
    assert(current_ == nullptr && "only one engine at a time");
    current_ = this;
    g_mainThread.store(std::this_thread::get_id());
    g_shuttingDown.store(false);
    // Made in the body, so current_ and the thread id are already set when the scene manager's
    // constructor runs.
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    BeginShutdown();
    scenes_->DestroyAll();
    routines_.StopAll();
    scenes_.reset();
    g_mainThread.store(std::thread::id());
    // Cleared last, so code that runs while the objects go can still call Get().
    current_ = nullptr;
}

bool Engine::IsMainThread() {
    return std::this_thread::get_id() == g_mainThread.load();
}

void Engine::BeginShutdown() {
    g_shuttingDown.store(true);
}

bool Engine::ShuttingDown() {
    return g_shuttingDown.load();
}

Engine& Engine::Get() {
    assert(current_ != nullptr && "no engine is running");
    return *current_;
}

void Engine::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

template <class F>
void Engine::RunPass(ComponentPasses::Pass pass, F&& call) {
    scenes_->passes().Run(pass, scenes_->lastComponentNumber(), [&](Component& c) {
        if (c.isActiveAndEnabled()) call(c);
    });
}

template <class F>
void Engine::ForEachComponent(F&& call) {
    // Components added during the pass wait for the next frame; destroyed ones are skipped.
    const auto& list = scenes_->components();
    // The count is not read again, so the list must not shrink during the walk. An index stays
    // usable when added components make the vector reallocate.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->isActiveAndEnabled()) call(*c);
    }
}

void Engine::Frame(float realDelta) {
    inFrame_ = true;
    clock_.BeginFrame(realDelta);

    // 1. Platform events.
    for (EngineSystem* s : systems_)
        s->PollEvents();

    // 2. Fixed steps: FixedUpdate, then the physics step and its contacts.
    RunFixedSteps();

    // 3. Update, routines, tweens, LateUpdate, end-of-frame routines.
    RunPass(ComponentPasses::kUpdate, [](Component& c) {
        c.EnsureStarted();
        // Start may have disabled the component, so the state is checked again. The bit is tested
        // because some components are on this list only to be started.
        if (c.isActiveAndEnabled() && (c.callbacks() & ComponentCallbacks::kUpdate)) c.Update();
    });
    routines_.TickFrame();
    for (EngineSystem* s : systems_)
        s->AfterRoutines();
    RunPass(ComponentPasses::kLateUpdate, [](Component& c) {
        // A component enabled after the update pass has not started yet; its LateUpdate waits
        // until a later pass has started it.
        if (c.started_) c.LateUpdate();
    });
    routines_.TickEndOfFrame();

    // 4. Objects destroyed during the frame go now; a requested scene loads.
    scenes_->EndOfFrame();
    // Cleared before rendering, so inFrame() is false inside Render.
    inFrame_ = false;

    // 5. Render.
    for (EngineSystem* s : systems_)
        s->Render();
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += clock_.deltaTime();
    const double step = Clock::kFixedDeltaTime;
    int steps = 0;
    // The small margin lets a step run when rounding leaves the sum a hair short. Time left over
    // carries to the next frame: with a step of 0.02, a delta of 0.05 runs two steps and keeps
    // 0.01.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        if (++steps > kMaxFixedStepsPerFrame) {
            // Reached when an eleventh step is due: ten have run, and the whole backlog goes so
            // that it cannot grow from frame to frame.
            fixedAccumulator_ = 0.0;
            break;
        }
        clock_.SetInFixedStep(true);
        RunPass(ComponentPasses::kFixedUpdate, [](Component& c) {
            c.EnsureStarted();
            if (c.isActiveAndEnabled() && (c.callbacks() & ComponentCallbacks::kFixedUpdate)) {
                c.FixedUpdate();
            }
        });
        for (EngineSystem* s : systems_)
            s->FixedStep(Clock::kFixedDeltaTime);
        // Advanced after the systems' step and before the fixed-step routines, which therefore see
        // the new time while the clock is still marked as in a fixed step.
        clock_.AdvanceFixed();
        routines_.TickFixedStep();
        clock_.SetInFixedStep(false);
    }
}

void Engine::SendApplicationPause(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace engine
