/*
 * Builds the path of the settings asset and a table that pairs each listed setting's name with its
 * member, so that code can go through the settings without naming them one by one. The table
 * describes members and holds none of their values. A setting left out of it is not reached by
 * code that walks the table.
 */
#include "startup/ZarvoGameAppSettings.h"

#include <filesystem>

#include "startup/ZarvoGameConstants.h"

namespace ZarvoFoundation {

// Built during static initialization, whose order across source files is not fixed, so another
// file's static initializer must not read it. The cast is needed because the separator is a wide
// character on Windows.
const std::string ZarvoGameAppSettings::ZARVOGAME_CONFIGURATION_ASSET_PATH =
    std::string(ZarvoGameConstants::ZARVOGAME_RESOURCES_PATH) +
    static_cast<char>(std::filesystem::path::preferred_separator) + "ZarvoGameAppSettings.asset";

const std::vector<ZarvoGameAppSettings::Field>& ZarvoGameAppSettings::Fields() {
    using S = ZarvoGameAppSettings;
// Makes the text and the member address from one word, so they cannot drift apart:
// ZARVO_FIELD(MaxSdkKey) becomes Field{"MaxSdkKey", &S::MaxSdkKey}. Renaming a member therefore
// changes its text too.
#define ZARVO_FIELD(name) \
    Field {               \
#name, &S::name   \
    }
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const std::vector<Field> fields = {
        ZARVO_FIELD(AndroidAdjustToken),
        ZARVO_FIELD(AndroidWillShowInterstitialEventToken),
        ZARVO_FIELD(AndroidWillShowRewardedEventToken),
        ZARVO_FIELD(IOSAdjustToken),
        ZARVO_FIELD(IOSWillShowInterstitialEventToken),
        ZARVO_FIELD(IOSWillShowRewardedEventToken),
        ZARVO_FIELD(AppsFlyerDevKey),
        ZARVO_FIELD(AppleAppId),
        ZARVO_FIELD(AndroidAdmobAppOpenId),
        ZARVO_FIELD(AndroidAdmobAppOpenWaterFall),
        ZARVO_FIELD(AndroidAdmobBannerId),
        ZARVO_FIELD(AndroidAdmobInterstitialId),
        ZARVO_FIELD(AndroidAdmobRewardedId),
        ZARVO_FIELD(AndroidAdmobRewardedInterstitialId),
        ZARVO_FIELD(AndroidMrecBannerId),
        ZARVO_FIELD(AndroidAdmobNativeId),
        ZARVO_FIELD(IOSAdmobAppOpenId),
        ZARVO_FIELD(IOSAdmobAppOpenWaterFall),
        ZARVO_FIELD(IOSAdmobBannerId),
        ZARVO_FIELD(IOSAdmobInterstitialId),
        ZARVO_FIELD(IOSAdmobRewardedId),
        ZARVO_FIELD(IOSAdmobRewardedInterstitialId),
        ZARVO_FIELD(IOSMrecBannerId),
        ZARVO_FIELD(IOSAdmobNativeId),
        ZARVO_FIELD(MaxSdkKey),
        ZARVO_FIELD(AndroidMaxAppOpenAdUnit),
        ZARVO_FIELD(AndroidMaxBannerAdUnit),
        ZARVO_FIELD(AndroidMaxInterstitialAdUnit),
        ZARVO_FIELD(AndroidMaxRewardedAdUnit),
        ZARVO_FIELD(AndroidMaxMrecAdUnit),
        ZARVO_FIELD(IOSMaxBannerAdUnit),
        ZARVO_FIELD(IOSMaxInterstitialAdUnit),
        ZARVO_FIELD(IOSMaxRewardedAdUnit),
        ZARVO_FIELD(IOSMaxMrecAdUnit),
        ZARVO_FIELD(AndroidIronSourceDevKey),
        ZARVO_FIELD(IOSIronSourceDevKey),
        ZARVO_FIELD(AndroidHuaweiBannerAdUnit),
        ZARVO_FIELD(AndroidHuaweiInterstitialAdUnit),
        ZARVO_FIELD(AndroidHuaweiRewardedAdUnit),
        ZARVO_FIELD(AndroidHuaweiRewardedInterstitialAdUnit),
        ZARVO_FIELD(AndroidAPSAppId),
        ZARVO_FIELD(AndroidAPSBannerSlotId),
        ZARVO_FIELD(AndroidAPSInterstitialSlotId),
        ZARVO_FIELD(IOSAPSAppId),
        ZARVO_FIELD(IOSAPSBannerSlotId),
        ZARVO_FIELD(IOSAPSInterstitialSlotId),
        ZARVO_FIELD(AdaptiveBannerEnabled),
    };
#undef ZARVO_FIELD
    return fields;
}

}  // namespace ZarvoFoundation
