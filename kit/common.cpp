/*
 * Restores the shared in-memory values; these literals must stay equal to the initializers in the
 * header.
 */
#include "kit/common.h"

namespace Ultility {

void common::ResetForTests() {
    is_open_game = false;
    level_more_not_Ads = 0;
    capping_collapse_banner = 30.0f;
    ads_aoa_max_on_off = false;
    canShowInterstitial5MinuteInGame = false;
    deviceId.clear();
    request_permission_notify = 0;
    noti_capping_time = 24;
}

}  // namespace Ultility
