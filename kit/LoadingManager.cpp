/*
 * Runs a timed loading bar that start-up conditions can cut short. Init sizes the flags, empties
 * the bar and hooks its change event; Update advances the bar, and the event leads to
 * OnBarChanged, which ends the run. DoneCondition sets flags and, once all are set, has
 * StopLoading change the step Update uses. Init must come before conditions are reported or
 * callbacks added, since it resets both.
 */
#include "kit/LoadingManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tools/Debug.h"

namespace Kestrin {

void LoadingManager::Start() {
    if (_isLoadingAutoStart) Init(nullptr);
}

LoadingManager& LoadingManager::Init(OnDone onDone) {
    _conditionDone.assign(static_cast<size_t>(std::max(0, _numberCondition)), false);
    _onDone.clear();
    if (onDone) _onDone.push_back(std::move(onDone));
    engine::Slider* bar = _loading.get();
    if (!bar) {
        Debug::LogError("[3rdLib]==> LoadingManager on " + gameObject().name() +
                        ": _loading is not set, the bar cannot run <==");
        return *this;
    }
    _loadingMaxvalue = bar->maxValue;
    // The bar is emptied before the new listener is attached, so this reset does not reach
    // OnBarChanged.
    bar->SetValue(0.0f);
    bar->onValueChanged.RemoveAllListeners();
    bar->onValueChanged.AddListener([self = engine::Ref<LoadingManager>(this)](float value) {
        if (self) self->OnBarChanged(value);
    });
    return *this;
}

void LoadingManager::Update() {
    engine::Slider* bar = _loading.get();
    if (!bar) return;
    const float frame = engine::Engine::Get().clock().deltaTime();
    // No time left to fill means full now (a bar set to take no time would divide by zero).
    const float step =
        _maxTimeLoading > 0.0f ? _loadingMaxvalue * frame / _maxTimeLoading : _loadingMaxvalue;
    // With a maximum of 100, 5 seconds and a 0.02-second frame, the step is 100 * 0.02 / 5 = 0.4.
    bar->SetValue(bar->value() + step);
    if (engine::Text* label = _loadingText.get()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(bar->value()));
        label->text = text;
    }
}

void LoadingManager::OnBarChanged(float value) {
    if (value != 100.0f) return;
    Debug::Log("[3rdLib]==>Loading Done!<==");
    if (engine::GameObject* popup = _loadingPopUp.get()) popup->SetActive(false);
    // A copy: a callback may add another.
    const std::vector<OnDone> callbacks = _onDone;
    for (const OnDone& callback : callbacks) {
        if (!callback) continue;
        try {
            callback(_conditionDone);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[3rdLib]==> callback ondone loading error: ") + e.what() +
                            " <==");
        }
    }
    // Update keeps setting the bar after this; with the listener gone, the done callbacks do not
    // run again.
    if (engine::Slider* bar = _loading.get()) bar->onValueChanged.RemoveAllListeners();
}

LoadingManager& LoadingManager::DoneCondition(int id) {
    if (id < 0 || static_cast<size_t>(id) >= _conditionDone.size()) {
        Debug::LogError(
            "[3rdLib]==> ID condition not exist, check number of conditon on inspector! <==");
        return *this;
    }
    // From 99 on the run counts as over, so a late report leaves its flag false in what the
    // callbacks receive.
    if (BarValue() >= 99.0f) {
        Debug::LogWarning("[3rdLib]==> Loading already stop, maybe check your game flow! <==");
        return *this;
    }
    _conditionDone[static_cast<size_t>(id)] = true;
    for (bool done : _conditionDone) {
        if (!done) return *this;
    }
    Debug::Log("[3rdLib]==> All condition is done! stop loading! <==");
    StopLoading();
    return *this;
}

void LoadingManager::StopLoading() {
    // A second stop would measure the shorter rest and spread it over a fresh 0.2 seconds, slowing
    // the bar.
    if (_maxTimeLoading == kForceStopSeconds) return;
    Debug::Log("[3rdLib]==> Force stop loading! <==");
    engine::Slider* bar = _loading.get();
    // Stopped at 40 of 100, the rest is 60, and a 0.02-second frame then adds 60 * 0.02 / 0.2 = 6.
    _loadingMaxvalue = bar ? bar->maxValue - bar->value() : 0.0f;
    _maxTimeLoading = kForceStopSeconds;
}

// From 99 on the callback runs at once with the current flags and is not stored; before that it
// waits for OnBarChanged.
LoadingManager& LoadingManager::AddOnDoneLoading(OnDone callback) {
    if (BarValue() >= 99.0f) {
        if (callback) callback(_conditionDone);
    } else if (callback) {
        _onDone.push_back(std::move(callback));
    }
    return *this;
}

float LoadingManager::BarValue() const {
    engine::Slider* bar = _loading.get();
    return bar ? bar->value() : 0.0f;
}

}  // namespace Kestrin
