#pragma once

// Loads, retries and shows every advert format through the one mediation adapter, and hands
// each outcome to the main thread.
class AdsMediationController {
public:
    static AdsMediationController& Instance();

    void InitInterstitial();
    void InitRewardedAds();
    bool IsRewardedAvailable() const;
    bool IsInterstitialAvailable() const;
};
