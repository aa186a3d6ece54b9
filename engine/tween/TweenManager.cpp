#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/tween/TweenState.h"

namespace engine {

TweenManager* TweenManager::instance_ = nullptr;

TweenManager::TweenManager() {
    assert(instance_ == nullptr && "one tween manager at a time");
    instance_ = this;
    Engine::Get().AddSystem(this);
}

TweenManager::~TweenManager() {
    if (Engine* engine = Engine::TryGet()) engine->RemoveSystem(this);
    // No callbacks now: what they would touch may be gone already.
    for (auto& tween : tweens_)
        tween->Release();
    tweens_.clear();
    if (instance_ == this) instance_ = nullptr;
}

TweenManager& TweenManager::Instance() {
    assert(instance_ != nullptr && "no tween manager is running");
    return *instance_;
}

void TweenManager::AfterRoutines() {
    const Clock& clock = Engine::Get().clock();
    Advance(clock.deltaTime(), clock.unscaledDeltaTime());
}

void TweenManager::Advance(float gameDelta, float unscaledDelta) {
    assert(!advancing_);
    advancing_ = true;
    const int64_t frame = Engine::Get().clock().frameCount();
    // By index and raw pointer: callbacks may add tweens (which wait for the next frame) and
    // nothing leaves the list during the pass.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* tween = tweens_[i].get();
        if (!tween->active() || tween->inSequence() || tween->firstFrame > frame) continue;
        tween->Update(tween->realTime ? unscaledDelta : gameDelta);
    }
    advancing_ = false;
    DropEnded();
}

void TweenManager::Add(std::shared_ptr<TweenState> tween) {
    if (!tween) return;
    tween->firstFrame = Engine::Get().clock().frameCount() + 1;
    tweens_.push_back(std::move(tween));
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* tween = tweens_[i].get();
        if (tween->active() && !tween->inSequence() && tween->IsTarget(target)) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* tween = tweens_[i].get();
        if (tween->active() && !tween->inSequence()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->active() && !t->inSequence();
    }));
}

void TweenManager::DropEnded() {
    // Released after leaving the list: releasing runs destructors of captured objects, which
    // may drop the last handle of some other tween.
    std::vector<std::shared_ptr<TweenState>> ended;
    std::erase_if(tweens_, [&ended](const std::shared_ptr<TweenState>& t) {
        if (t->inSequence()) return true;  // the sequence holds it now
        if (t->active()) return false;
        ended.push_back(t);
        return true;
    });
    for (auto& tween : ended)
        tween->Release();
}

}  // namespace engine
