#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Object;
class TweenState;

// Runs every tween. One instance per engine: the app (or a test) makes it after the engine; it
// adds itself to the engine's systems and removes itself when destroyed. The factories of
// Tweens.h register their tweens here.
//
// After the frame's routines it advances each tween by the frame's game seconds, or, for
// real-time tweens, by its unscaled seconds, so time scale 0 stops the first kind only. A tween
// made during a frame (in an update, a routine or a tween's callback) starts advancing in the
// next frame. Callbacks may make and kill tweens at any time; killed tweens are dropped after
// the pass.
class TweenManager : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Instance();
    static TweenManager* TryInstance() { return instance_; }

    void AfterRoutines() override;
    // One pass: advances every eligible tween by these seconds, then drops the ended ones.
    void Advance(float gameDelta, float unscaledDelta);

    // Takes a new tween; it is advanced from the next frame on.
    void Add(std::shared_ptr<TweenState> tween);
    // Kills the tweens (not sequence children) bound to `target`; returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    // Kills every tween; returns how many.
    int KillAll(bool complete = false);
    // Tweens not yet ended, sequence children not counted.
    size_t activeCount() const;

private:
    void DropEnded();

    static TweenManager* instance_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    bool advancing_ = false;
};

}  // namespace engine
