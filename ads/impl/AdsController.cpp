#include "ads/impl/AdsController.h"

#include "ads/AdsMediationController.h"
#include "analytics/GameAnalytics.h"
#include "data/SettingController.h"
#include "game/GameController.h"

namespace {

// Mutes the game and raises the advert cover while a flow runs, or restores both.
void SetAdvertFlow(bool running) {
    GameController* game = GameController::instance();
    if (!game) return;
    if (SettingController* settings = game->settingController) {
        if (running) {
            settings->TempMuteAudio();
        } else {
            settings->ReturnFromTempMuteAudio();
        }
    }
    game->SetIsPlayAds(running);
}

}  // namespace

// No mediation adapter serves adverts in this build yet, so every request takes the
// "nothing loaded" path: the failure action runs at once, with the sound restored and the
// cover lowered first.
void AdsController::ShowInterAds(const std::string& /*placement*/, Action /*successAction*/,
                                 Action failAction) {
    SetAdvertFlow(true);
    SetAdvertFlow(false);
    if (failAction) failAction();
}

void AdsController::ShowRewardedAds(const std::string& placement, Action /*successAction*/,
                                    Action failAction, Action /*failWatchAction*/) {
    GameController* game = GameController::instance();
    GameAnalytics::ShowRewardedAds(game && game->isConnectedInternet(), placement);
    SetAdvertFlow(true);
    SetAdvertFlow(false);
    if (failAction) failAction();
}
