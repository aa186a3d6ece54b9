#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace Rampline {

// The loading screen of the game scene. Its bar shows time, not real progress: 5 s up to 75 %,
// then 0.75 s towards the end, the first stage cut short once level 1 is preloaded and the
// app-open advert manager has settled (an advert held, or its load failed). Then it readies the
// game controller and the shop, drives a car across, hands over to the app-open advert and the
// consent gate, and finally hides itself and lets the game controller load the player's level.
class LoadingController : public engine::Component {
public:
    // Stage one: this long to reach kFirstStageTarget.
    static constexpr double kFirstStageSeconds = 5.0;
    static constexpr float kFirstStageTarget = 0.75f;
    // Stage two: from where stage one left the bar to (just below) full.
    static constexpr double kSecondStageSeconds = 0.75;
    // How long the car takes to drive across, seconds.
    static constexpr float kCarDriveSeconds = 1.0f;
    // How long the pencil takes to turn to its next angle, seconds.
    static constexpr float kPencilTurnSeconds = 0.1f;
    // The pencil's two angles, degrees.
    static constexpr float kPencilRestAngle = 0.0f;
    static constexpr float kPencilTiltAngle = 45.0f;
    // The address preloaded whatever level the player is on.
    static constexpr const char* kFirstLevelAddress = "Assets/Prefabs/Level/Level 1.prefab";

    // --- Fields (set by the scene builder) ---
    // The whole loading screen; hidden at the end.
    engine::GameObject* loadingCanvas = nullptr;
    engine::Slider* loadingSlider = nullptr;
    // The percentage label.
    engine::Text* loadingText = nullptr;
    // The car that drives across at the end; it moves along its local x axis.
    engine::GameObject* carLoading = nullptr;
    engine::GameObject* pencilImage = nullptr;
    // The game screen's banner show/hide object; shown at the end.
    engine::GameObject* _objShowHideBanner = nullptr;
    bool isLevelDataLoaded = false;

    // --- What the screen has done so far (tests and tools) ---
    // The fraction last shown.
    float shownFraction() const { return shownFraction_; }
    // Level 1's asset was loaded (not only answered).
    bool levelPreloadSucceeded() const { return preloadSucceeded_; }
    // The angle the pencil was last sent to, degrees.
    float pencilTargetAngle() const { return pencilTarget_; }
    // The bar has finished and the hand-over has begun.
    bool handOverStarted() const { return handOverStarted_; }
    // The screen is hidden and the game controller was asked to load the player's level.
    bool finished() const { return finished_; }

    // The label for `fraction`: "Loading" in the current language and the whole percentage.
    static std::string LabelFor(float fraction);

    const char* typeName() const override { return "LoadingController"; }

protected:
    void Start() override;

private:
    engine::Routine PreloadFirstLevel();
    engine::Routine LoadingProgress();
    bool CanEndFirstStageEarly() const;
    void ShowFraction(float fraction);
    void HandOver();
    void OnCarArrived();
    void OnConsentFinished();

    // The store has answered the preload.
    bool preloadDone_ = false;
    bool preloadSucceeded_ = false;
    float shownFraction_ = 0.0f;
    // 1 and 0 by turns; the pencil goes to its rest angle when it was 1.
    int flip_ = 1;
    float pencilTarget_ = kPencilRestAngle;
    bool handOverStarted_ = false;
    bool finished_ = false;
};

}  // namespace Rampline
