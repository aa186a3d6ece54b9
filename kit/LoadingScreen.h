#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Scrollbar;
}
namespace Kestrin {
class AdManager;
}

// The service kit's launch screen: after the consent gate it starts the kit's child libraries,
// runs its bar while it waits for the first app-open advert of the kit's ad manager, shows that
// advert as the opening advert and then hands over to the game: it asks the direct ad-network
// component for its banner and hides itself. It gives up waiting after `timeScrolling` seconds.
class LoadingScreen : public engine::Component {
public:
    // The bar whose size shows progress.
    engine::Ref<engine::Scrollbar> loadingbar;
    // Seconds spent waiting so far.
    float deltaScrolling = 0.0f;
    // Seconds the screen waits for the opening advert at most.
    float timeScrolling = 30.0f;
    // The bar runs.
    bool isShowLoading = false;
    // The frame rate the launch screen asks for.
    static constexpr int kTargetFrameRate = 60;
    // Seconds between the opening advert being ready and its show.
    static constexpr double kShowDelaySeconds = 0.2;

    const char* typeName() const override { return "LoadingScreen"; }

protected:
    void Start() override;
    void Update() override;

private:
    void AfterConsent();
    engine::Routine WaitForOpeningAdvert();
    void OnOpeningAdvertDone(bool shown);
    void Finish();

    // The ad manager whose opening advert the screen waits for.
    engine::Ref<Kestrin::AdManager> openingAds_;
};
