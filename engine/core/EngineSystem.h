#pragma once

namespace engine {

// A part of the engine the frame loop calls at fixed points (input, physics, tweens, render).
// Systems are called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // 1. Platform events: input, window, background / foreground, quit.
    virtual void PollEvents() {}
    // 2. After FixedUpdate in each fixed step: advance the simulation by dt game seconds and
    //    deliver the step's contacts.
    virtual void FixedStep(float /*dt*/) {}
    // 3. After the frame's routines, before LateUpdate (tweens).
    virtual void AfterRoutines() {}
    // 5. Draw the frame.
    virtual void Render() {}
};

}  // namespace engine
