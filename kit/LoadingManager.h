#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "kit/Singleton.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace Kestrin {

// The kit's loading bar: it fills from empty to full in `_maxTimeLoading` seconds unless every
// start-up condition is reported done first, in which case it fills the rest in 0.2 seconds.
// When it is full the loading panel hides and the done callbacks run with the conditions.
class LoadingManager : public Singleton<LoadingManager> {
public:
    using OnDone = std::function<void(const std::vector<bool>& conditions)>;

    // Seconds the bar takes for the rest once every condition is done.
    static constexpr float kForceStopSeconds = 0.2f;

    // Empties the conditions, the bar and the done callbacks and starts the bar.
    LoadingManager& Init(OnDone onDone);
    LoadingManager& DoneCondition(int id);
    void StopLoading();
    LoadingManager& AddOnDoneLoading(OnDone callback);

    // The loading panel is used (shown in the editor only).
    bool _isUseLoading = true;
    // Start the bar on the first frame.
    bool _isLoadingAutoStart = true;
    // Seconds the bar takes from empty to full.
    float _maxTimeLoading = 5.0f;
    // Start-up conditions to wait for.
    int _numberCondition = 0;
    // One flag per condition.
    std::vector<bool> _conditionDone;
    engine::Ref<engine::GameObject> _loadingPopUp;
    // The bar; its maximum must be 100.
    engine::Ref<engine::Slider> _loading;
    // The percentage label.
    engine::Ref<engine::Text> _loadingText;
    // What the bar covers in `_maxTimeLoading`.
    float _loadingMaxvalue = 0.0f;

    const char* typeName() const override { return "LoadingManager"; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnBarChanged(float value);
    float BarValue() const;

    std::vector<OnDone> _onDone;
};

}  // namespace Kestrin
