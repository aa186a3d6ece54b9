#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"

// The door through which the ads layer reports advert impressions and revenue to the analytics
// service (through FirebaseManager, which holds events back until the service is ready), and
// hooks through which other code may hear of revenue figures. May be called from an ad
// service's thread.
class FirebaseAdsRevenueLogger {
public:
    FirebaseAdsRevenueLogger() = delete;

    using Parameters = std::vector<platform::AnalyticsParameter>;

    static constexpr const char* INTERSTITIAL_ADS_PAID = "interstitial_ads_paid";
    static constexpr const char* REWARDED_ADS_PAID = "rewarded_ads_paid";
    static constexpr const char* ADS_PAID = "ad_impression";
    static constexpr const char* AOA_SHOW_SUCCESS = "aoa_show_success";
    static constexpr const char* BANNER_SHOW_SUCCESS = "banner_show_success";
    static constexpr const char* MREC_SHOW_SUCCESS = "mrec_show_success";
    static constexpr const char* INTER_SHOW_SUCCESS = "inter_show_success";
    static constexpr const char* REWARDED_SHOW_SUCCESS = "rewarded_show_success";
    static constexpr const char* REWARDED_INTER_SHOW_SUCCESS = "rewarded_inter_show_success";

    // Each sends one analytics event with exactly `parameters`.
    static void LogAdsRevenueEvent(Parameters parameters);
    static void LogAOAShowSuccess(Parameters parameters);
    static void LogBannerShowSuccess(Parameters parameters);
    static void LogMrecShowSuccess(Parameters parameters);
    static void LogInterShowSuccess(Parameters parameters);
    static void LogRewardedShowSuccess(Parameters parameters);
    static void LogRewardedInterShowSuccess(Parameters parameters);

    // A listener list that any thread may add to, remove from and invoke. Listeners run on the
    // invoking thread, outside the list's lock.
    template <class... Args>
    class Hook {
    public:
        using Listener = std::function<void(Args...)>;
        using Id = int;

        Id Add(Listener listener) {
            std::lock_guard lock(mutex_);
            listeners_.emplace_back(nextId_, std::move(listener));
            return nextId_++;
        }
        void Remove(Id id) {
            std::lock_guard lock(mutex_);
            std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
        }
        void Clear() {
            std::lock_guard lock(mutex_);
            listeners_.clear();
        }
        bool HasListeners() const {
            std::lock_guard lock(mutex_);
            return !listeners_.empty();
        }
        void Invoke(Args... args) const {
            std::vector<std::pair<Id, Listener>> snapshot;
            {
                std::lock_guard lock(mutex_);
                snapshot = listeners_;
            }
            for (auto& entry : snapshot)
                entry.second(args...);
        }

    private:
        mutable std::mutex mutex_;
        std::vector<std::pair<Id, Listener>> listeners_;
        Id nextId_ = 1;
    };

    // Empty at start; nothing in the game subscribes.
    static Hook<const std::string&, float> OnInterstitialRevenueLogCallback;
    static Hook<const std::string&, float> OnRewardedRevenueLogCallback;
    static Hook<const std::string&, float> OnUserPropertyLogCallback;
    static Hook<float> OnBannerRevenueLogCallback;

    // Each calls its hook when anything listens, and does nothing otherwise.
    static void LogUserProperty(const std::string& name, float value);
    static void InvokeLogInterstitialRevenue(const std::string& eventName, float revenue);
    static void InvokeLogRewardedRevenue(const std::string& eventName, float revenue);

private:
    static void Send(const char* eventName, Parameters parameters);
};
