/*
 * Turns changes of a component's state into its lifecycle callbacks. The Run methods and
 * EnsureStarted guard each callback with a flag, so repeated calls do nothing, and they tell the
 * scene manager's passes before the callback runs. Routines go to the engine's scheduler with this
 * component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetCallbacks(uint16_t callbacks) {
    callbacks_ = callbacks;
    // Bits are only added here; narrowing a component's callbacks leaves the owner's mask as it
    // was.
    if (owner_) owner_->handledCallbacks_ |= callbacks;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy() &&
           !owner_->isDestroying();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no callback can run now.
    if (destroying_ || !owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        RunEnable();
    } else if (enableCalled_) {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (awoken_) return;
    awoken_ = true;
    Awake();
}

void Component::RunEnable() {
    if (enableCalled_) return;
    // Set before OnEnable, so a component that disables itself there still gets its OnDisable.
    enableCalled_ = true;
    owner_->scenes_->passes().Enter(*this);
    OnEnable();
}

void Component::RunDisable() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    owner_->scenes_->passes().Leave(*this);
    OnDisable();
}

void Component::EnsureStarted() {
    if (started_) return;
    started_ = true;
    owner_->scenes_->passes().Started(*this);
    Start();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || owner_->isDestroying() || destroying_) {
        // The routine is dropped without running, and the caller gets an empty handle.
        Log::Warning("Routine on " + (owner_ ? owner_->name() : std::string("?")) +
                     " not started: the object is inactive");
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllCoroutines() {
    Engine::Get().routines().StopAllOf(this);
}

}  // namespace engine
