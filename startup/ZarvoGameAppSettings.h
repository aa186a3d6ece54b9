#pragma once

#include <string>
#include <variant>
#include <vector>

namespace ZarvoFoundation {

// The build's service keys and advert unit ids, loaded from the app settings asset
// "ZarvoGameAppSettings" (see ZarvoGameAppSettingsLoader). Every value belongs to the build:
// none is written into code, and none may be logged. Fields are in the asset's order; all are
// text unless noted, and a field the asset lacks stays empty.
class ZarvoGameAppSettings {
public:
    // Where the asset sits in the project the settings are authored in; nothing reads it at run
    // time.
    static const std::string ZARVOGAME_CONFIGURATION_ASSET_PATH;

    // A second measurement service (unused): app token and will-show event tokens, Android.
    std::string AndroidAdjustToken;
    std::string AndroidWillShowInterstitialEventToken;
    std::string AndroidWillShowRewardedEventToken;
    // The same for iOS.
    std::string IOSAdjustToken;
    std::string IOSWillShowInterstitialEventToken;
    std::string IOSWillShowRewardedEventToken;
    // The measurement partner's dev key.
    std::string AppsFlyerDevKey;
    // The App Store application id.
    std::string AppleAppId;
    // Direct ad-network app-open unit, and the units to fall back on after a no-fill (Android).
    std::string AndroidAdmobAppOpenId;
    std::vector<std::string> AndroidAdmobAppOpenWaterFall;
    // Direct ad-network units of the other formats (Android, unused).
    std::string AndroidAdmobBannerId;
    std::string AndroidAdmobInterstitialId;
    std::string AndroidAdmobRewardedId;
    std::string AndroidAdmobRewardedInterstitialId;
    std::string AndroidMrecBannerId;
    std::string AndroidAdmobNativeId;
    // The same direct ad-network units for iOS (unused).
    std::string IOSAdmobAppOpenId;
    std::vector<std::string> IOSAdmobAppOpenWaterFall;
    std::string IOSAdmobBannerId;
    std::string IOSAdmobInterstitialId;
    std::string IOSAdmobRewardedId;
    std::string IOSAdmobRewardedInterstitialId;
    std::string IOSMrecBannerId;
    std::string IOSAdmobNativeId;
    // The ad mediation service's SDK key.
    std::string MaxSdkKey;
    // Mediation app-open unit (Android, unused).
    std::string AndroidMaxAppOpenAdUnit;
    // Mediation units, Android.
    std::string AndroidMaxBannerAdUnit;
    std::string AndroidMaxInterstitialAdUnit;
    std::string AndroidMaxRewardedAdUnit;
    std::string AndroidMaxMrecAdUnit;
    // Mediation units, iOS (unused).
    std::string IOSMaxBannerAdUnit;
    std::string IOSMaxInterstitialAdUnit;
    std::string IOSMaxRewardedAdUnit;
    std::string IOSMaxMrecAdUnit;
    // Keys of another mediation service (unused).
    std::string AndroidIronSourceDevKey;
    std::string IOSIronSourceDevKey;
    // Units of another ad network (unused).
    std::string AndroidHuaweiBannerAdUnit;
    std::string AndroidHuaweiInterstitialAdUnit;
    std::string AndroidHuaweiRewardedAdUnit;
    std::string AndroidHuaweiRewardedInterstitialAdUnit;
    // Ids of a header-bidding service (unused).
    std::string AndroidAPSAppId;
    std::string AndroidAPSBannerSlotId;
    std::string AndroidAPSInterstitialSlotId;
    std::string IOSAPSAppId;
    std::string IOSAPSBannerSlotId;
    std::string IOSAPSInterstitialSlotId;
    // Adaptive banner size switch (unused).
    bool AdaptiveBannerEnabled = false;

    // One field of the asset: its name there and where it lands.
    struct Field {
        using Text = std::string ZarvoGameAppSettings::*;
        using TextList = std::vector<std::string> ZarvoGameAppSettings::*;
        using Flag = bool ZarvoGameAppSettings::*;

        const char* name;
        std::variant<Text, TextList, Flag> member;
    };
    // Every field, in the asset's order.
    static const std::vector<Field>& Fields();
};

}  // namespace ZarvoFoundation
