#pragma once

#include <string>

namespace Ultility {

// Values the service kit's pieces share for the whole run: switches other pieces may set, and
// the kit's saved keys, all of which begin with the game key.
class common {
public:
    common() = delete;

    // What every saved key of the kit begins with.
    static constexpr const char* GameKey = "MOSSLEAF_";
    // Saved 1 once the player bought the removal of adverts.
    static constexpr const char* REMOVE_ADS_KEY = "MOSSLEAF_REMOVE_ADS_KEY";
    // Saved 1 once the notification permission was asked for.
    static constexpr const char* REQUEST_PERMISSION_NOTIFY = "MOSSLEAF_REQUEST_PERMISSION_NOTIFY";

    // The launch screen has finished and the game is open.
    static inline bool is_open_game = false;
    // A positive value suppresses banners and interstitials.
    static inline int level_more_not_Ads = 0;
    // Seconds after an expanded collapsible banner before another may be asked for.
    static inline float capping_collapse_banner = 30.0f;
    // The direct banner is routed to the kit's ad manager instead.
    static inline bool ads_aoa_max_on_off = false;
    // Nothing in the kit sets it, so its interstitial path shows nothing.
    static inline bool canShowInterstitial5MinuteInGame = false;
    // Sent with revenue reports; empty unless a platform layer fills it in.
    static inline std::string deviceId;
    // Whether the notification permission has been asked for (0 or 1), read at start from
    // REQUEST_PERMISSION_NOTIFY.
    static inline int request_permission_notify = 0;
    // Hours from a reminder's scheduling to its showing.
    static inline int noti_capping_time = 24;

    // Puts every value back to its start (tests: one run after another in one process).
    static void ResetForTests();
};

}  // namespace Ultility
