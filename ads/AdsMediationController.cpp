#include "ads/AdsMediationController.h"

AdsMediationController& AdsMediationController::Instance() {
    static AdsMediationController controller;
    return controller;
}

// With no adapter attached nothing loads, so nothing is ever available.
void AdsMediationController::InitInterstitial() {}
void AdsMediationController::InitRewardedAds() {}
bool AdsMediationController::IsRewardedAvailable() const {
    return false;
}
bool AdsMediationController::IsInterstitialAvailable() const {
    return false;
}
