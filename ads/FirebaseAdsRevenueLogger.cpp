/*
 * Turns advert reports into analytics events and passes revenue figures to hook listeners. The
 * show-success and revenue methods differ only in the event name and end in Send, which hands the
 * event to FirebaseManager. The hook methods are a separate path: they reach listeners on the
 * calling thread and send nothing to analytics themselves.
 */
#include "ads/FirebaseAdsRevenueLogger.h"

#include "analytics/FirebaseManager.h"

FirebaseAdsRevenueLogger::Hook<const std::string&, float>
    FirebaseAdsRevenueLogger::OnInterstitialRevenueLogCallback;
FirebaseAdsRevenueLogger::Hook<const std::string&, float>
    FirebaseAdsRevenueLogger::OnRewardedRevenueLogCallback;
FirebaseAdsRevenueLogger::Hook<const std::string&, float>
    FirebaseAdsRevenueLogger::OnUserPropertyLogCallback;
FirebaseAdsRevenueLogger::Hook<float> FirebaseAdsRevenueLogger::OnBannerRevenueLogCallback;

// The parameters come by value and are moved at each step, so a list the caller builds as a
// temporary reaches this call without being copied.
void FirebaseAdsRevenueLogger::Send(const char* eventName, Parameters parameters) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
}

// The event goes out as "ad_impression", which is the text behind ADS_PAID.
void FirebaseAdsRevenueLogger::LogAdsRevenueEvent(Parameters parameters) {
    Send(ADS_PAID, std::move(parameters));
}

void FirebaseAdsRevenueLogger::LogAOAShowSuccess(Parameters parameters) {
    Send(AOA_SHOW_SUCCESS, std::move(parameters));
}

void FirebaseAdsRevenueLogger::LogBannerShowSuccess(Parameters parameters) {
    Send(BANNER_SHOW_SUCCESS, std::move(parameters));
}

void FirebaseAdsRevenueLogger::LogMrecShowSuccess(Parameters parameters) {
    Send(MREC_SHOW_SUCCESS, std::move(parameters));
}

void FirebaseAdsRevenueLogger::LogInterShowSuccess(Parameters parameters) {
    Send(INTER_SHOW_SUCCESS, std::move(parameters));
}

void FirebaseAdsRevenueLogger::LogRewardedShowSuccess(Parameters parameters) {
    Send(REWARDED_SHOW_SUCCESS, std::move(parameters));
}

void FirebaseAdsRevenueLogger::LogRewardedInterShowSuccess(Parameters parameters) {
    Send(REWARDED_INTER_SHOW_SUCCESS, std::move(parameters));
}

// The check and the call lock the hook separately, so the last listener may be removed in between;
// Invoke then walks an empty snapshot and does nothing.
void FirebaseAdsRevenueLogger::LogUserProperty(const std::string& name, float value) {
    if (OnUserPropertyLogCallback.HasListeners()) OnUserPropertyLogCallback.Invoke(name, value);
}

void FirebaseAdsRevenueLogger::InvokeLogInterstitialRevenue(const std::string& eventName,
                                                            float revenue) {
    if (OnInterstitialRevenueLogCallback.HasListeners()) {
        OnInterstitialRevenueLogCallback.Invoke(eventName, revenue);
    }
}

void FirebaseAdsRevenueLogger::InvokeLogRewardedRevenue(const std::string& eventName,
                                                        float revenue) {
    if (OnRewardedRevenueLogCallback.HasListeners()) {
        OnRewardedRevenueLogCallback.Invoke(eventName, revenue);
    }
}
