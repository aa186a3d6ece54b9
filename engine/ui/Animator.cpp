/*
 * Plays the first state whose parameter is true as a wiggle and swell around the pose the object
 * had when that state began. AddState, SetBool and Update go through Switch, the one place that
 * picks a state; Update then advances time_ and Apply poses the Transform. Rest puts the saved
 * pose back, so it has to run before another state saves its own.
 */
#include "engine/ui/Animator.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::AddState(AnimatorState state) {
    // try_emplace keeps a value already set when two states share a parameter.
    bools_.try_emplace(state.parameter, false);
    states.push_back(std::move(state));
    Switch();
}

bool Animator::HasParameter(const std::string& name) const {
    for (const AnimatorState& s : states) {
        if (s.parameter == name) return true;
    }
    return false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!HasParameter(name)) {
        if (unknownLogged_.insert(name).second)
            Log::Error("Animator on " + gameObject().name() + ": no parameter \"" + name + "\"");
        return;
    }
    bools_[name] = value;
    Switch();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const AnimatorState* Animator::currentState() const {
    return playing_ >= 0 ? &states[static_cast<size_t>(playing_)] : nullptr;
}

void Animator::Switch() {
    int wanted = -1;
    if (isActiveAndEnabled()) {
        for (size_t i = 0; i < states.size(); ++i) {
            if (GetBool(states[i].parameter)) {
                wanted = static_cast<int>(i);
                break;
            }
        }
    }
    if (wanted == playing_) return;
    // The old pose goes back first, so the pose saved next is the true rest and not one caught
    // mid-wiggle. Rest also sets playing_ to -1, which is all there is to do when nothing is
    // wanted.
    Rest();
    if (wanted >= 0) {
        restRotation_ = transform().localRotation();
        restScale_ = transform().localScale();
        time_ = 0.0f;
        playing_ = wanted;
    }
}

void Animator::Rest() {
    if (playing_ < 0) return;
    transform().SetLocalRotation(restRotation_);
    transform().SetLocalScale(restScale_);
    playing_ = -1;
}

void Animator::Update() {
    Switch();  // a parameter set while the object was inactive
    if (playing_ < 0) return;
    const Clock& clock = Engine::Get().clock();
    time_ += useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    Apply();
}

void Animator::Apply() {
    const AnimatorState& s = states[static_cast<size_t>(playing_)];
    const float period = s.wiggleSeconds + s.pauseSeconds;
    float t = time_;
    if (s.loop && period > 0.0f) t = std::fmod(t, period);
    float turn = 0.0f, swell = 0.0f;
    // With the default values, time_ 1.05 wraps to t 0.05 and u 0.125: the envelope is 0.38 and
    // the inner sine 1, so turn is about 3.1 degrees and swell 0.019. In the pause, or after an
    // unlooped wiggle, both stay 0.
    if (s.wiggleSeconds > 0.0f && t < s.wiggleSeconds) {
        const float u = t / s.wiggleSeconds;
        const float envelope = std::sin(std::numbers::pi_v<float> * u);
        turn = s.rotationAmplitude * envelope *
               std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(s.wiggleCycles) * u);
        swell = s.scaleAmplitude * envelope;
    }
    transform().SetLocalRotation(restRotation_ + turn);
    transform().SetLocalScale(restScale_ * (1.0f + swell));
}

void Animator::OnDisable() {
    Rest();
}

}  // namespace engine
