/*
 * Runs the game from level set-up to result. A set-up loads the prefab for the saved level number,
 * places it and normally moves the state to WAITDRAW; PLAY wakes the OnPlay listeners, WIN shows
 * the win panel and LOSE restarts. Loading is asynchronous: c_SetupScene marks a set-up as in
 * progress and _setupTicket lets late results be told apart and dropped. A level that fails to
 * load is retried with growing waits, while a failed bonus level gives way to the normal one.
 * initGameController wires the buttons and events and starts the connectivity check that resumes
 * loading when the network returns.
 */
#include "game/GameController.h"

#include <algorithm>

#include "ads/AdsMediationController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/impl/AdsController.h"
#include "analytics/GameAnalytics.h"
#include "analytics/RemoteConfigManager.h"
#include "data/LanguageChild.h"
#include "data/LanguageManager.h"
#include "data/SaveKeys.h"
#include "data/SettingController.h"
#include "endgame/ConfirmPopupController.h"
#include "endgame/EndgameController.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataPrefab.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/LevelController.h"
#include "game/LineDrawController.h"
#include "game/LineScript.h"
#include "services/RateUsPanel.h"
#include "shop/BackgroundData.h"
#include "shop/ButtonChangeState.h"
#include "shop/ButtonFX.h"
#include "shop/ShopController.h"
#include "tools/Debug.h"
#include "tools/TestPanelController.h"

using engine::GameObject;
using engine::PlayerPrefs;

engine::Ref<GameController> GameController::instance_;
// Shared by all levels and not tied to the life of any listener. Whoever adds a handler that
// captures itself must remove it before going away, as CanonBarrel does; the controller also
// clears the whole list when an attempt ends.
OnGamePlay GameController::OnPlay;

namespace {

void Show(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
void Show(engine::Component* c, bool visible) {
    if (c) c->gameObject().SetActive(visible);
}
void PlaySound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(name);
}
void SetInteractable(engine::Button* button, bool on) {
    if (button) button->interactable = on;
}

}  // namespace

// Clears the shared reference only if it still points here, so an older controller going away does
// not wipe out a newer one that registered in Awake.
GameController::~GameController() {
    if (instance_.get() == this) instance_.reset();
}

void GameController::Awake() {
    SetIsPlayAds(false);
    instance_.reset(this);
    GameObject::DontDestroyOnLoad(&gameObject());
}

// --- State machine ---

void GameController::SetButtonsInteractable(bool settingsAndShop, bool restart) {
    SetInteractable(settingButton, settingsAndShop);
    SetInteractable(shopButton, settingsAndShop);
    SetInteractable(restartButton, restart);
}

// Each case decides when _state is stored, so code called from here may still read the previous
// state: ShowWinPanel runs before WIN is stored, as the OnPlay listeners do before PLAY. A value
// without a case is logged and leaves _state as it was.
void GameController::SetState(GameState value) {
    switch (value) {
        case GameState::LOADING:
            SetButtonsInteractable(true, false);
            _state = value;
            break;
        case GameState::WAITDRAW:
            Debug::Log(std::string("Change game state: ") + GameStateName(value));
            SetButtonsInteractable(true, false);
            _state = value;
            break;
        case GameState::PLAY:
            Debug::Log(std::string("Change game state: ") + GameStateName(value));
            SetButtonsInteractable(false, true);
            // Play runs on steps counted from the release, however long the player took to
            // draw, so one line always drives the same way.
            engine::Engine::Get().RestartFixedSteps();
            // Listeners run before the state is stored, so they still read WAITDRAW.
            if (OnPlay.HasListeners()) OnPlay.Invoke();
            _state = value;
            break;
        case GameState::WIN:
            Debug::Log(std::string("Change game state: ") + GameStateName(value));
            SetInteractable(restartButton, false);
            if (endgameController) endgameController->ShowWinPanel();
            FireConfettiesOnScreen();
            // A win ends the run of failures, which also hides the skip offer.
            SetCurrentFailedAttemp(0);
            SetInteractable(settingButton, false);
            SetInteractable(shopButton, false);
            // The attempt is over; listeners left in the list would be called again by the next
            // PLAY.
            OnPlay.Clear();
            _state = value;
            break;
        case GameState::LOSE:
            Debug::Log(std::string("Change game state: ") + GameStateName(value));
            SetButtonsInteractable(false, false);
            OnPlay.Clear();
            // Stored before RestartLevel, because the restart leads to further state changes that
            // a later store of LOSE would overwrite.
            _state = value;
            RestartLevel();
            break;
        case GameState::POPUP:
            Debug::Log(std::string("Change game state: ") + GameStateName(value));
            // Just the restart button changes here; the settings and shop buttons keep the setting
            // the earlier state gave them.
            SetInteractable(restartButton, false);
            OnPlay.Clear();
            _state = value;
            break;
        default:
            Debug::Log(std::string("Recheck game state please: ") + GameStateName(value));
            break;
    }
}

// Stores the count of failures in a row and shows or hides the skip offer to match. Values 0, 1
// and 2 hide the panel, 3 and above show it, so from the third failure on it comes up at every
// further one until a win, a skip or a refusal sets the count to 0.
void GameController::SetCurrentFailedAttemp(int value) {
    if (value >= 3) {
        Show(PanelSkipLevel, true);
        // Each offer starts with the button in its normal look.
        ResetSkipLook();
        if (btnNoSkipLevel) {
            engine::Transform& t = btnNoSkipLevel->transform();
            // A tween left from the previous offer would go on writing the scale, so it is killed
            // first. The button then starts at size 0, waits 2 seconds and grows to full size in
            // half a second.
            engine::KillTweensOf(t);
            t.SetLocalScale(0.0f);
            engine::TweenScale(t, 1.0f, 0.5f).SetEase(engine::Ease::InBack).SetDelay(2.0f);
        }
    } else {
        Show(PanelSkipLevel, false);
    }
    _failAttemp = value;
}

void GameController::ResetSkipLook() {
    if (!btnSkipLevel) return;
    if (auto* look = btnSkipLevel->gameObject().GetComponent<ButtonChangeState>()) {
        look->ChangeState(false);
    }
}

// Keeps the flag and the cover panel in step. The flag is read elsewhere to avoid a second advert
// over a running one and to keep the back key away from it.
void GameController::SetIsPlayAds(bool value) {
    _isPlayAds = value;
    Show(AdsCoverPanel, value);
}

// --- Saved values ---

int32_t GameController::currentLevel() const {
    return PlayerPrefs::GetInt(SaveKeys::kLevel);
}
void GameController::SetCurrentLevel(int32_t level) {
    PlayerPrefs::SetInt(SaveKeys::kLevel, level);
}
int32_t GameController::currentMaxLevelPlayed() const {
    return PlayerPrefs::GetInt(SaveKeys::kPlayedLevel);
}
void GameController::SetCurrentMaxLevelPlayed(int32_t level) {
    PlayerPrefs::SetInt(SaveKeys::kPlayedLevel, level);
}
int32_t GameController::totalInterAds() const {
    return PlayerPrefs::GetInt(SaveKeys::kTotalInterAds);
}
void GameController::SetTotalInterAds(int32_t count) {
    PlayerPrefs::SetInt(SaveKeys::kTotalInterAds, count);
}
int32_t GameController::totalRewardedAds() const {
    return PlayerPrefs::GetInt(SaveKeys::kTotalRewardedAds);
}
void GameController::SetTotalRewardedAds(int32_t count) {
    PlayerPrefs::SetInt(SaveKeys::kTotalRewardedAds, count);
}
int32_t GameController::rateGame() const {
    return PlayerPrefs::GetInt(SaveKeys::kRate);
}
void GameController::SetRateGame(int32_t stars) {
    PlayerPrefs::SetInt(SaveKeys::kRate, stars);
}

bool GameController::isConnectedInternet() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Fills in saved values that are missing and leaves existing ones alone. A new install gets level
// 1 and played level 1. An install with a saved level 7 but no played level gets 6, one below the
// level it is about to start.
void GameController::CheckPlayerPref() {
    if (!PlayerPrefs::HasKey(SaveKeys::kLevel)) {
        PlayerPrefs::SetInt(SaveKeys::kLevel, 1);
        PlayerPrefs::SetInt(SaveKeys::kPlayedLevel, 1);
    } else if (!PlayerPrefs::HasKey(SaveKeys::kPlayedLevel)) {
        // An install from before the played level was tracked: its next start of the saved
        // level counts as a first play.
        PlayerPrefs::SetInt(SaveKeys::kPlayedLevel, PlayerPrefs::GetInt(SaveKeys::kLevel) - 1);
    }
    const std::pair<std::string_view, int32_t> defaults[] = {
        {SaveKeys::kSound, 1},         {SaveKeys::kVibrate, 1},          {SaveKeys::kCoin, 0},
        {SaveKeys::kTotalInterAds, 0}, {SaveKeys::kTotalRewardedAds, 0}, {SaveKeys::kRate, 0},
    };
    for (const auto& [key, value] : defaults) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
    }
}

// --- Flow ---

void GameController::initGameController() {
    SetCurrentFailedAttemp(0);
    OnPlay.Clear();
    SetState(GameState::LOADING);

    // Old listeners are removed before the new one is added, here and for the buttons below, so a
    // repeated call does not make one press act twice.
    if (restartButton) {
        restartButton->onClick.RemoveAllListeners();
        restartButton->onClick.AddListener([this] {
            GameAnalytics::LogButtonClick("maingame", "button_restart");
            ShowPopupConfirmRestartLevel();
        });
    }
    if (settingButton) {
        settingButton->onClick.RemoveAllListeners();
        settingButton->onClick.AddListener([this] {
            if (settingController) settingController->OpenSettingPanel();
        });
    }
    if (btnSkipLevel) {
        btnSkipLevel->onClick.RemoveAllListeners();
        btnSkipLevel->onClick.AddListener([this] { SkipLevel(); });
    }
    if (btnNoSkipLevel) {
        btnNoSkipLevel->onClick.RemoveAllListeners();
        btnNoSkipLevel->onClick.AddListener([this] { NoSkipLevel(); });
    }
    if (shopButton) {
        shopButton->onClick.RemoveAllListeners();
        shopButton->onClick.AddListener([this] { ShopButtonClick(); });
    }

    Show(failedRewardAdsText, false);
    Show(noAdsAvailableText, false);
    Show(PanelSkipLevel, false);

    // Removed by owner, so handlers that others have added to these events stay.
    onFailedShowAds.RemoveAll(this);
    onSucessSkipLevelAds.RemoveAll(this);
    onNoInternet.RemoveAll(this);
    onFailedShowAds.Add([this] { OnShowAdsFailed(); }, this);
    onSucessSkipLevelAds.Add([this](bool success) { OnSuccessSkipLevelAds(success); }, this);
    onNoInternet.Add([this](bool isConnect) { OnNoInternet(isConnect); }, this);

    AdsMediationController::Instance().InitInterstitial();
    AdsMediationController::Instance().InitRewardedAds();

    CheckPlayerPref();
    StartCoroutine(CheckInternetEvery10Seconds());
    Show(testPanel, false);
}

engine::Routine GameController::CheckInternetEvery10Seconds() {
    for (;;) {
        // The check comes before the wait, so the first one happens as soon as the routine starts.
        // Real time is used so that it goes on while the time scale is 0.
        ConstantlyCheckInternet();
        co_await engine::WaitForSecondsRealtime(10.0);
    }
}

// Ends the current attempt, counts it as failed and sets the same level up again, after an advert
// if one can be shown. _restarting stays set through the advert and the load; PlaceLevel clears it
// on success and OnLevelLoadFailed on failure. Both a loss and the player's own restart come
// through here.
void GameController::RestartLevel() {
    // One restart at a time: a loss coming due while one is on its way is the same attempt.
    if (_restarting) return;
    _restarting = true;
    if (restartButton) restartButton->interactable = false;
    StopRestartButtonShake();
    // Read now and kept in followUp, since isBonusGameEnd looks at the level in the scene and
    // answers false once that is gone.
    bool bonus = isBonusGameEnd();
    int level = currentLevel();
    if (bonus) {
        GameAnalytics::LogLevelBonusFailed(level);
    } else {
        GameAnalytics::LogLevelFailed(level);
    }
    auto followUp = [this, bonus] {
        if (bonus) {
            SetupBonusScene(false);
        } else {
            SetupScene(false);
        }
    };
    PlaySound("ButtonClick");
    // The level stays as it is until the advert covers it; setting the scene up again tears
    // it down. Nothing in it counts any more: no pending loss, no late win.
    if (GameObject* level = currentLevelGO.get()) {
        if (auto* controller = level->GetComponent<LevelController>()) {
            controller->delaySetLoseCoroutine.Stop();
        }
    }
    OnPlay.Clear();
    // Goes through the setter, so the restart that raises the count from 2 to 3 also opens the
    // skip offer. A restart chosen by the player counts the same as a loss.
    SetCurrentFailedAttemp(currentFailedAttemp() + 1);
    // Another advert flow already runs (a skip's advert, say): no second advert over it.
    bool advertRunning = isPlayAds();
    if (settingController) settingController->TempMuteAudio();
    SetIsPlayAds(true);
    AdsController* ads = shopController ? shopController->adsController : nullptr;
    // With no advert to wait for, the level is set up at once.
    if (!ads || advertRunning) {
        followUp();
        return;
    }
    // Both outcomes lead to followUp, so an advert that fails does not hold up the restart; only
    // the successful one is logged.
    ads->ShowInterAds(
        "Restart",
        [followUp] {
            GameAnalytics::InterstitialAdsSuccess("button_restart");
            followUp();
        },
        followUp);
}

void GameController::ShowPopupConfirmRestartLevel() {
    // Without a popup to ask with, the restart goes ahead unasked. In the popup, the first
    // callback restarts and the second does nothing.
    if (!confirmPopupController) {
        RestartLevel();
        return;
    }
    confirmPopupController->ShowPopup(
        ConfirmPopupType::ReplayLevel, [this] { RestartLevel(); }, [] {}, nullptr);
}

void GameController::NextLevel(bool isBonusLevel) {
    // Must come before the level is destroyed, because it asks that level whether it was a bonus.
    // Winning level 9 saves 10, and the bonus that may follow is 10 / 10 = 1. Finishing that bonus
    // leaves 10 as it is, so level 10 is played next.
    if (!isBonusGameEnd()) SetCurrentLevel(currentLevel() + 1);
    if (GameObject* level = currentLevelGO.get()) GameObject::Destroy(level);
    if (drawController) drawController->ClearDrawedLine();
    SetCurrentFailedAttemp(0);
    if (isBonusLevel) {
        SetupBonusScene(false);
    } else {
        SetupScene(false);
    }
}

// Tells whether the level now in the scene is a bonus level. No level, or one without a
// LevelController, counts as a normal one.
bool GameController::isBonusGameEnd() const {
    GameObject* level = currentLevelGO.get();
    if (!level) return false;
    auto* controller = level->GetComponent<LevelController>();
    return controller && controller->isLevelBonus;
}

void GameController::ShopButtonClick() {
    GameAnalytics::LogButtonClick("maingame", "button_open_shop");
    AdsController* ads = shopController ? shopController->adsController : nullptr;
    if (!ads) {
        ShowShop();
        return;
    }
    // The shop opens whether the advert was shown or failed, so a missing advert does not keep the
    // player out.
    ads->ShowInterAds(
        "Shop_Open", [this] { ShowShop(); }, [this] { ShowShop(); });
}

void GameController::ShowShop() {
    if (shopController) shopController->ShowShop();
}

void GameController::SetRestartButtonShake() {
    if (!restartButton) return;
    if (auto* fx = restartButton->gameObject().GetComponent<ButtonFX>()) fx->Shake(true);
}

void GameController::StopRestartButtonShake() {
    if (!restartButton) return;
    if (auto* fx = restartButton->gameObject().GetComponent<ButtonFX>()) fx->Shake(false);
}

void GameController::SetTrackLevelPlayed() {
    SetCurrentMaxLevelPlayed(currentLevel());
    GameAnalytics::LogFirebaseUserProperty("level_max", currentMaxLevelPlayed());
}

void GameController::FireConfettiesOnScreen() {
    // One show at a time: ConfettiSequence clears the flag after its last effect, and requests
    // until then are dropped.
    if (isFiredConfetties) return;
    isFiredConfetties = true;
    StartCoroutine(ConfettiSequence());
}

engine::Routine GameController::ConfettiSequence() {
    co_await engine::WaitForSecondsRealtime(1.0);
    // Works on a copy, so a change to screenConfetties during the waits does not disturb the loop.
    auto effects = screenConfetties;
    for (engine::ParticleSystem* effect : effects) {
        if (effect) effect->Play();
        // Spreads the effects evenly over the total time: 4 effects in 2 seconds start 0.5 seconds
        // apart. An empty list skips the loop, so there is no division by zero. A null entry still
        // takes up its share of the time.
        co_await engine::WaitForSeconds(confettiTotalFireTime / static_cast<float>(effects.size()));
    }
    isFiredConfetties = false;
}

void GameController::TestSetLevel(int level) {
    SetCurrentLevel(level);
    SetupScene(false);
}

// --- Level loading ---

void GameController::OnStateLoading() {
    if (isConnectedInternet()) {
        // Cleared before the set-up so that the connectivity check does not call this again on its
        // next pass.
        _waitingForNetwork = false;
        SetupScene(false);
    } else {
        Debug::Log("Failed to connect internet OnStateLoading");
        // Nothing can be played until the network is back: the panel says why, the title
        // shows the level that will come, and the connectivity check loads it.
        _waitingForNetwork = true;
        ShowNoInternetPanel();
        LanguageChild::Show(levelText, "Level", " " + std::to_string(currentLevel()));
        // A level still in the scene keeps its state; LOADING is entered only when there is
        // nothing to play.
        if (!HasLevelInScene() && state() != GameState::LOADING) SetState(GameState::LOADING);
    }
    shouldShowResumeAds = true;
}

// Starts loading the saved level unless a set-up is already running. The refused call is dropped,
// not queued, so a caller that must have a fresh set-up has to stop c_SetupScene first. With
// isWaitAds the level is placed without moving the state to WAITDRAW.
void GameController::SetupScene(bool isWaitAds) {
    if (c_SetupScene.IsRunning()) {
        Debug::Log("Doing setup scene, don't start another coroutine");
        return;
    }
    // A new number for each set-up, raised before the coroutine runs because the coroutine copies
    // it for its completion handlers.
    ++_setupTicket;
    c_SetupScene = StartCoroutine(CoroutineSetupScene(isWaitAds));
}

bool GameController::isNextLevelBonus() const {
    // Asks about the level after the current one: true at 9, 19 and 29, false at 10.
    return (currentLevel() + 1) % 10 == 0;
}

// Clears away the old level and its line, then asks the asset store for the new one in two steps:
// first whether the address exists, then the asset itself. The coroutine does no loading of its
// own; its handle stands for the load, and the handlers finish the work.
engine::Routine GameController::CoroutineSetupScene(bool isWaitAds) {
    StopRestartButtonShake();
    if (!PlayerPrefs::HasKey(SaveKeys::kLevel)) SetCurrentLevel(1);
    if (GameObject* level = currentLevelGO.get()) GameObject::Destroy(level);
    if (drawController) drawController->ClearDrawedLine();
    int number = currentLevel();
    std::string address = prefixAddressablePath + std::to_string(number) + ".prefab";
    auto* store = engine::AssetStore::Instance();
    // The handlers may run after the controller is gone, so they hold this reference instead of a
    // bare pointer and give up when it is empty.
    engine::Ref<GameController> self(this);
    // Copied now, since _setupTicket may have moved on by the time an answer arrives.
    const uint64_t ticket = _setupTicket;
    if (store) {
        store->LoadResourceLocationsAsync(address, [self, address, number, isWaitAds,
                                                    ticket](std::vector<std::string> locations) {
            GameController* game = self.get();
            if (!game || game->Overtaken(ticket)) return;
            // An empty answer has two meanings. A number beyond the last listed level sends the
            // player back to level 1; a gap or an empty catalogue is a failure, and the saved
            // level is kept.
            if (locations.empty() && game->IsPastTheLastLevel(number)) {
                // The level after the last one does not exist: play goes on from level 1.
                game->SetCurrentLevel(1);
                // OnStateLoading calls SetupScene, which would refuse to start while this set-up
                // still counts as running.
                game->c_SetupScene.Stop();
                game->OnStateLoading();
                return;
            }
            if (locations.empty()) {
                game->OnLevelLoadFailed(number, address + " is not in the asset catalogue");
                return;
            }
            engine::AssetStore::Instance()->LoadAssetAsync(
                address, [self, isWaitAds, ticket](engine::AssetLoadResult result) {
                    GameController* g = self.get();
                    if (g && !g->Overtaken(ticket)) g->SetLevel(result, isWaitAds);
                });
        });
    }
    // The rest happens in the completion handlers; the handle marks the load as in progress
    // until SetLevel (or a failure path) clears it.
    co_await engine::NextFrame();
    // The condition is false for good, so the coroutine does not end by itself and IsRunning holds
    // until someone calls Stop. A path that ends the load without Stop would block every later
    // set-up.
    co_await engine::WaitUntil([] { return false; });
}

void GameController::SetupBonusScene(bool isWaitAds) {
    // One set-up at a time, whichever kind: two in flight would each place a level.
    if (c_SetupScene.IsRunning()) {
        Debug::Log("Doing setup scene, don't start another coroutine");
        return;
    }
    ++_setupTicket;
    c_SetupScene = StartCoroutine(CoroutineSetupBonusScene(isWaitAds));
}

// The same two-step load as for a normal level, but with another address prefix and another way
// out: each failure goes to OnBonusLevelLoadFailed, which moves on to the normal level instead of
// retrying.
engine::Routine GameController::CoroutineSetupBonusScene(bool isWaitAds) {
    StopRestartButtonShake();
    if (GameObject* level = currentLevelGO.get()) GameObject::Destroy(level);
    if (drawController) drawController->ClearDrawedLine();
    // The saved level was already raised before the bonus began: after level 19 it holds 20, and
    // 20 / 10 gives bonus 2. Restarting the bonus leaves the saved level alone, so the same number
    // comes out again.
    int bonus = currentLevel() / 10;
    std::string address = prefixBonusAddressablePath + std::to_string(bonus) + ".prefab";
    auto* store = engine::AssetStore::Instance();
    if (!store) co_return;
    engine::Ref<GameController> self(this);
    const uint64_t ticket = _setupTicket;
    store->LoadResourceLocationsAsync(
        address, [self, address, bonus, isWaitAds, ticket](std::vector<std::string> locations) {
            GameController* game = self.get();
            if (!game || game->Overtaken(ticket)) return;
            if (locations.empty()) {
                Debug::Log("get Level bonus Failed:" + std::to_string(bonus));
                game->OnBonusLevelLoadFailed(bonus, address + " is not in the asset catalogue");
                return;
            }
            engine::AssetStore::Instance()->LoadAssetAsync(
                address, [self, bonus, isWaitAds, ticket,
                          file = locations.front()](engine::AssetLoadResult result) {
                    GameController* g = self.get();
                    if (!g || g->Overtaken(ticket)) return;
                    if (!result.succeeded) {
                        Debug::Log("Get level bonus failed: " + std::to_string(bonus));
                        g->OnBonusLevelLoadFailed(bonus, file + " cannot be loaded");
                        return;
                    }
                    g->SetLevelBonus(result, bonus, isWaitAds);
                });
        });
    // As for a normal level: the handle marks the set-up as in progress until the level is
    // placed or the load fails.
    co_await engine::NextFrame();
    co_await engine::WaitUntil([] { return false; });
}

// Tells a completion handler whether its result still counts. The running test alone is not
// enough: if set-up 4 was stopped and set-up 5 has begun, the handle runs again, and only the
// ticket shows that the answer belongs to 4. The ticket alone would let through a result that
// arrives after its own set-up was stopped.
bool GameController::Overtaken(uint64_t ticket) const {
    if (ticket == _setupTicket && c_SetupScene.IsRunning()) return false;
    Debug::LogError("A level set-up ended after a newer one began; its level is not placed");
    return true;
}

void GameController::SetLevel(const engine::AssetLoadResult& result, bool isWaitAds) {
    if (!result.succeeded) {
        // A damaged level is not the end of the game: the player's progress stays as saved.
        OnLevelLoadFailed(currentLevel(), prefixAddressablePath + std::to_string(currentLevel()) +
                                              ".prefab cannot be loaded");
        return;
    }
    // A success ends the series of failures: the next one waits 2 seconds again and is logged even
    // if it is the same level.
    _loadFailures = 0;
    _failedLevel = kNoLevel;
    Show(LevelLoadFailedPanel, false);
    GameAnalytics::LogFirebaseUserProperty("level_max", currentLevel());
    PlaceLevel(result, isWaitAds, "Level", " " + std::to_string(currentLevel()));
    // Stopped last, so SetupScene keeps refusing a second set-up until the level is in place.
    c_SetupScene.Stop();
}

// A destroyed level can still be reached through the reference for a while, so one marked as being
// destroyed counts as absent.
bool GameController::HasLevelInScene() const {
    GameObject* level = currentLevelGO.get();
    return level && !level->isDestroying();
}

// Tells whether a level number lies outside the catalogue's range, as opposed to being a gap in
// it. With levels 1 to 50 listed, 51 gives true; if 30 is missing from that list, 30 gives false
// and is treated as a failed load.
bool GameController::IsPastTheLastLevel(int level) const {
    const auto* store = engine::AssetStore::Instance();
    if (!store || store->Listed(prefixAddressablePath + std::to_string(level) + ".prefab")) {
        return false;
    }
    int last = 0;
    const std::string suffix = ".prefab";
    for (const std::string& address : store->addresses()) {
        // Keeps addresses made of the prefix, at least one character and ".prefab". The length
        // test comes first because the suffix comparison subtracts sizes, which would wrap around
        // for a shorter address.
        if (address.size() <= prefixAddressablePath.size() + suffix.size() ||
            address.compare(0, prefixAddressablePath.size(), prefixAddressablePath) != 0 ||
            address.compare(address.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::string digits =
            address.substr(prefixAddressablePath.size(),
                           address.size() - prefixAddressablePath.size() - suffix.size());
        // What remains must be digits only, which drops other assets under the same prefix. The
        // limit of six digits keeps std::stoi within the range of int.
        if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        last = std::max(last, std::stoi(digits));
    }
    // A catalogue without any level is damaged, not finished.
    return last >= 1 && (level < 1 || level > last);
}

// Ends the failed set-up, shows the failure panel and plans another try. Both the handle and
// _restarting have to be released here, or the retry and the next restart would be refused.
void GameController::OnLevelLoadFailed(int level, const std::string& why) {
    c_SetupScene.Stop();
    _restarting = false;
    ++_loadFailures;
    // Logged once per level: repeated failures of level 12 write one line, and a failure of level
    // 13 after that writes another.
    if (_failedLevel != level) {
        _failedLevel = level;
        Debug::LogError("Level " + std::to_string(level) + ": " + why +
                        "; the saved progress is kept and the level is tried again later");
    }
    Show(LevelLoadFailedPanel, true);
    if (!HasLevelInScene() && state() != GameState::LOADING) SetState(GameState::LOADING);
    // 2, 4, 8 ... seconds, then once a minute: a file that stays broken costs next to nothing.
    double wait = std::min(60.0, 2.0 * static_cast<double>(1 << std::min(_loadFailures - 1, 5)));
    // Replaces a retry that is still waiting, so one timer at most is pending. The wait follows
    // the failure count: the first gives 2 seconds, the fifth 32, and from the sixth on 64 is cut
    // to 60.
    _retryLoad.Stop();
    _retryLoad = StartCoroutine(RetryLoadAfter(wait));
}

engine::Routine GameController::RetryLoadAfter(double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // Another load may have placed a level meanwhile (leaving the shop sets the scene up).
    if (!HasLevelInScene() && !c_SetupScene.IsRunning()) SetupScene(false);
}

void GameController::SetLevelBonus(const engine::AssetLoadResult& result, int bonus,
                                   bool isWaitAds) {
    if (!result.succeeded) {
        Debug::Log("Get level bonus failed: " + std::to_string(bonus));
        OnBonusLevelLoadFailed(
            bonus, prefixBonusAddressablePath + std::to_string(bonus) + ".prefab cannot be loaded");
        return;
    }
    GameAnalytics::LogFirebaseUserProperty("level_bonus_max", bonus);
    // The title of a bonus level carries no number, so the suffix is empty.
    PlaceLevel(result, isWaitAds, "Bonus", "");
    c_SetupScene.Stop();
}

// Gives up on the bonus and starts the normal level. The bonus set-up has to be stopped first,
// because SetupScene at the end refuses to run beside it.
void GameController::OnBonusLevelLoadFailed(int bonus, const std::string& why) {
    c_SetupScene.Stop();
    // The level the bonus came after is won and paid for, and "level" already holds the next
    // one: playing that keeps everything the player has.
    Debug::LogError("Bonus level " + std::to_string(bonus) + ": " + why +
                    "; play goes on with level " + std::to_string(currentLevel()));
    // The flag keeps a second failure from starting another notice while one is still showing;
    // ShowNoticeFor clears it.
    if (bonusLevelFailedText && !_showingBonusLevelFailed) {
        _showingBonusLevelFailed = true;
        StartCoroutine(ShowNoticeFor(bonusLevelFailedText, &_showingBonusLevelFailed));
    }
    SetupScene(false);
}

void GameController::PlaceLevel(const engine::AssetLoadResult& result, bool isWaitAds,
                                const std::string& titleKey, const std::string& titleSuffix) {
    // Has to run before the new level is created, or it would find that level too and remove it.
    RemoveLevelsLeftInTheScene();
    GameObject* level = result.prefab->Instantiate(LevelSpawnLocaltion);
    currentLevelGO.reset(level);
    _restarting = false;
    // What settles while the player draws runs on steps counted from here too, so an attempt
    // does not depend on how the frames before it fell.
    engine::Engine::Get().RestartFixedSteps();
    if (PlayerPrefs::HasUnsavedValues() && !_toldProgressUnsaved) {
        // The disk refuses writes: play goes on with the progress in memory; say so once.
        _toldProgressUnsaved = true;
        if (progressNotSavedText)
            StartCoroutine(ShowNoticeFor(progressNotSavedText, &_showingProgressNotSaved));
    }
    LanguageChild::Show(levelText, titleKey, titleSuffix);
    // Confetti from the last win may still be falling when the next level appears.
    StopScreenConfetti();
    ApplyBackgrounds();
    PlaySound("BeginRacer");
    // With isWaitAds the state stays as it is, and moving on to WAITDRAW is left to the caller.
    if (!isWaitAds) SetState(GameState::WAITDRAW);
    Show(settingButton, true);
    Show(restartButton, true);
    Show(shopButton, true);
    // The state change disabled restart; a player may restart while waiting to draw.
    SetInteractable(restartButton, true);
    if (auto* controller = level->GetComponent<LevelController>()) {
        controller->isHasCarDestroyed = false;
    }
}

void GameController::RemoveLevelsLeftInTheScene() {
    // The set-up destroyed the level on screen when it began; anything still standing here
    // came from elsewhere and would play on beside the new level.
    auto leftOver = [this](GameObject& go) {
        return !go.isDestroying() &&
               (go.GetComponent<LevelController>() ||
                (LevelSpawnLocaltion && go.transform().parent() == LevelSpawnLocaltion));
    };
    // Objects are gathered first and destroyed afterwards, so the list of children is not changed
    // while it is being walked.
    std::vector<GameObject*> found;
    for (LevelController* controller : GameObject::FindObjectsOfType<LevelController>(true)) {
        if (leftOver(controller->gameObject())) found.push_back(&controller->gameObject());
    }
    if (LevelSpawnLocaltion) {
        for (engine::Transform* child : LevelSpawnLocaltion->children()) {
            GameObject& go = child->gameObject();
            // A level under the spawn point that has a LevelController was already found by the
            // first loop; the search keeps it from being listed and reported twice.
            if (leftOver(go) && std::find(found.begin(), found.end(), &go) == found.end())
                found.push_back(&go);
        }
    }
    for (GameObject* go : found) {
        Debug::LogError("A level object (" + go->name() +
                        ") was still in the scene when the next level was placed; removed");
        GameObject::Destroy(go);
    }
}

void GameController::StopScreenConfetti() {
    for (engine::ParticleSystem* effect : screenConfetties) {
        if (!effect) continue;
        // Effects can be built from several nested systems, so each one below the object is
        // stopped as well, along with the particles already in the air.
        for (auto* p : effect->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
            p->Stop(engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        }
    }
}

// Sets two separate pairs of layers: the bought or tried background, and the level's own. The
// level's own sprites are set in either case, while the purchased pair is shown only when there is
// data for it.
void GameController::ApplyBackgrounds() {
    auto showPurchase = [this](const BackgroundData* data) {
        bool visible = data != nullptr;
        Show(backGroundPurchaseL1, visible);
        Show(backGroundPurchaseL2, visible);
        if (!data) return;
        if (backGroundPurchaseL1) backGroundPurchaseL1->SetSprite(data->backgroundSpriteUnder);
        if (backGroundPurchaseL2) backGroundPurchaseL2->SetSprite(data->backgroundSpriteUpper);
    };
    int currentBg = PlayerPrefs::GetInt(SaveKeys::kCurrentBg);
    // An id of 0 means no bought background, and both purchased layers are hidden. An id the shop
    // does not know ends the same way, because its data is null.
    showPurchase(currentBg != 0 && shopController ? shopController->getBackgroundData(currentBg)
                                                  : nullptr);
    if (shopController && shopController->isTryingBackground &&
        shopController->tryingBackgroundID != 0) {
        // A background on trial replaces the bought one. If its data is missing, the bought one
        // set above stays.
        if (const BackgroundData* trial =
                shopController->getBackgroundData(shopController->tryingBackgroundID)) {
            showPurchase(trial);
        }
    }
    // Orders the ranges by first level, and the loop below takes the first that fits. With ranges
    // 1-10 and 5-20, level 7 gets the first and level 12 the second. The stable sort keeps ranges
    // with equal starts in their listed order. A level outside every range keeps the sprites from
    // before.
    std::stable_sort(
        backgroundPair.begin(), backgroundPair.end(),
        [](const Background& a, const Background& b) { return a.levelMin < b.levelMin; });
    int level = currentLevel();
    for (const Background& pair : backgroundPair) {
        if (pair.levelMin <= level && level <= pair.levelMax) {
            if (backGroundL1) backGroundL1->SetSprite(pair.backgroundL1);
            if (backGroundL2) backGroundL2->SetSprite(pair.backgroundL2);
            break;
        }
    }
}

// --- Back key ---

void GameController::Update() {
    if (engine::Input::GetKeyDown("Escape") || engine::Input::GetKeyDown("AC Back")) {
        CloseTopmostPanel();
    }
}

namespace {

// The player's own way out of a panel: its close or "no thanks" button, pressed as a tap would,
// once it is on screen and may be pressed. Whether it was pressed.
bool PressWayOut(engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) {
        return false;
    }
    button->onClick.Invoke();
    return true;
}

// Looks at the whole hierarchy, so a panel that is switched on under a hidden parent does not
// count as open.
bool IsOpen(const GameObject* go) {
    return go && go->activeInHierarchy();
}

}  // namespace

// Handles one press of the back key by closing at most one panel, and returns whether something
// was closed or pressed. An open panel ends the search even when its button cannot be pressed yet,
// so the order of these tests must match the order in which the panels are drawn.
bool GameController::CloseTopmostPanel() {
    // An advert closes by its own button only.
    if (isPlayAds()) return false;
    // What lies over the whole game takes the key itself: the loading screen, the consent
    // form, the store's review dialog, an advert's card.
    for (const char* cover : {"loadingCanvas", "consentForm", "storeReviewDialog", "testAdCard"}) {
        if (GameObject::Find(cover)) return false;
    }
    // Topmost first, as they are drawn. Each goes the way its own button goes; a panel whose
    // way out is not there yet (a win panel before its "No thanks" shows, a panel still
    // growing or already closing) keeps the key, so nothing beneath it reacts and no reward
    // flow is cut short.
    if (auto* language = GameObject::FindObjectOfType<Kestrin::LanguageManager>()) {
        language->ClosePopUp();
        return true;
    }
    if (settingController && IsOpen(settingController->canvasSetting)) {
        settingController->CloseSettingPanel();
        return true;
    }
    if (rateUsController && IsOpen(rateUsController->RatePanel)) {
        // While the panel is closing its button may still look usable, so the closing state is
        // tested before the press.
        return !rateUsController->isClosing() && PressWayOut(rateUsController->closeRateButton);
    }
    if (EndgameController* endgame = endgameController) {
        // The bonus question and the reward panel are tested before the win panel, so with several
        // open the key goes to the question or the reward.
        if (IsOpen(endgame->panelAskLevelBonus)) {
            return PressWayOut(endgame->DeclineBonusLevelButton);
        }
        if (IsOpen(endgame->panelRewardClaim)) return PressWayOut(endgame->noClaimRewardButton);
        if (IsOpen(endgame->panelWinGame)) return PressWayOut(endgame->declineButton);
    }
    if (IsOpen(testPanel)) {
        auto* tools = GameObject::FindObjectOfType<TestPanelController>();
        return tools && PressWayOut(tools->closePanelButton);
    }
    if (confirmPopupController && IsOpen(confirmPopupController->confirmPanelGO)) {
        confirmPopupController->ClosePopup();
        return true;
    }
    // The shop's own back button asks whether to leave it.
    if (shopController && IsOpen(shopController->shopPanel)) {
        return PressWayOut(shopController->closeShopPanelButton);
    }
    return false;
}

// --- Pause handling ---

void GameController::OnApplicationPause(bool paused) {
    engine::Clock& clock = engine::Engine::Get().clock();
    if (paused) {
        // A second pause report would otherwise read the scale already set to 0 and save it, and
        // the game would stay frozen after coming back.
        if (_inBackground) return;
        _inBackground = true;
        timePauseApp = static_cast<float>(clock.realtimeSinceStartup());
        // A popup may hold the game still (the restart question does); coming back must not
        // set the cars loose behind it.
        _timeScaleBeforePause = clock.timeScale();
        clock.SetTimeScale(0.0f);
        return;
    }
    _inBackground = false;
    // Copied before the field is reset to 1, because the advert's callback may need it long after
    // this call has returned.
    float resumeScale = _timeScaleBeforePause;
    _timeScaleBeforePause = 1.0f;
    auto sleepSeconds = static_cast<float>(RemoteConfigManager::GetLong("duration_sleep_game"));
    float away = static_cast<float>(clock.realtimeSinceStartup()) - timePauseApp;
    // The advert appears after a long enough absence: paused at 100 seconds and back at 145 gives
    // 45, which is enough if the configured limit is 30. One already marked as running is not
    // covered by another.
    if (shouldShowResumeAds && away >= sleepSeconds && !isPlayAds()) {
        // The scale stays at 0 until the callback restores it, so the level does not move on
        // behind the advert.
        AppOpenAdManager::Instance().ShowAdIfAvailable(
            [resumeScale] { engine::Engine::Get().clock().SetTimeScale(resumeScale); });
    } else {
        timePauseApp = 0.0f;
        clock.SetTimeScale(resumeScale);
    }
}

// --- Skip offer, notices, advert counters, connectivity ---

void GameController::SkipLevel() {
    PlaySound("ButtonClick");
    GameAnalytics::LogButtonClick("maingame", "button_skip_level");
    // Checked before the button changes its look, so without an advert it stays ready for another
    // try and the player just sees the notice.
    if (!AdsMediationController::Instance().IsRewardedAvailable()) {
        OnNoAdsAvailable();
        return;
    }
    if (btnSkipLevel) {
        if (auto* look = btnSkipLevel->gameObject().GetComponent<ButtonChangeState>()) {
            look->ChangeState(true);
        }
    }
    GameAnalytics::ShowRewardedAds(isConnectedInternet(), "button_skip_level");
    AdsController* ads = shopController ? shopController->adsController : nullptr;
    if (!ads) return;
    // The first callback reports the reward and raises the event with true, which leads to the
    // win. The other two put the button back to its normal look so it can be used again; the
    // second raises the event with false, and the third hands over to the shop's failure handling.
    ads->ShowRewardedAds(
        "Skip_Level",
        [this] {
            GameAnalytics::RewardedAdsSuccess("button_skip_level_success");
            onSucessSkipLevelAds.Invoke(true);
        },
        [this] {
            ResetSkipLook();
            onSucessSkipLevelAds.Invoke(false);
        },
        [this] {
            ResetSkipLook();
            if (shopController) shopController->OnFailWatchReward();
        });
}

void GameController::NoSkipLevel() {
    PlaySound("ButtonClick");
    GameAnalytics::LogButtonClick("maingame", "button_no_skip_level");
    // Refusing sets the count back to 0, which hides the panel and means three more failures
    // before the next offer.
    SetCurrentFailedAttemp(0);
}

// A skipped level is treated as won: it goes through the same WIN state, with its panel and
// confetti. An event raised with false changes nothing, so the offer stays open.
void GameController::OnSuccessSkipLevelAds(bool success) {
    if (!success) return;
    SetCurrentFailedAttemp(0);
    SetState(GameState::WIN);
}

// Shows a text for the configured number of seconds, then hides it and clears the caller's flag.
// The caller sets that flag before starting the routine and passes a pointer to it, so the flag
// must outlive the wait; the callers here pass members of this controller.
engine::Routine GameController::ShowNoticeFor(engine::Text* notice, bool* showing) {
    Show(notice, true);
    co_await engine::WaitForSeconds(
        static_cast<double>(RemoteConfigManager::GetLong("alert_text_show_time")));
    Show(notice, false);
    *showing = false;
}

void GameController::OnNoAdsAvailable() {
    // Pressing again while the text is up does nothing, so an older routine cannot hide a newer
    // notice early. OnFailedAdsText works the same way with its own flag.
    if (isCDNoAdsAvailable) return;
    isCDNoAdsAvailable = true;
    StartCoroutine(ShowNoticeFor(noAdsAvailableText, &isCDNoAdsAvailable));
}

void GameController::OnFailedAdsText() {
    if (isCDFailedAdsText) return;
    isCDFailedAdsText = true;
    StartCoroutine(ShowNoticeFor(failedRewardAdsText, &isCDFailedAdsText));
}

void GameController::PlusInterAds() {
    // Saved first, then read back for the report, so the figure sent is the stored total including
    // this advert.
    SetTotalInterAds(totalInterAds() + 1);
    GameAnalytics::TotalInterAds(totalInterAds());
}

void GameController::PlusRewardAds() {
    SetTotalRewardedAds(totalRewardedAds() + 1);
    GameAnalytics::TotalRewardedAds(totalRewardedAds());
}

void GameController::ConstantlyCheckInternet() {
    if (isConnectedInternet()) {
        HideNoInternetPanel();
        // A level load that was put off for lack of network is resumed here, at most about 10
        // seconds after the connection returns.
        if (_waitingForNetwork) OnStateLoading();
    } else {
        ShowNoInternetPanel();
    }
}

// Handles the onNoInternet event, whose argument is true when there is a connection. Unlike the
// regular check it just switches the panel and does not resume a waiting load.
void GameController::OnNoInternet(bool isConnect) {
    if (isConnect) {
        HideNoInternetPanel();
    } else {
        ShowNoInternetPanel();
    }
}

void GameController::ShowNoInternetPanel() {
    Show(NoInternetPanel, true);
}
void GameController::HideNoInternetPanel() {
    Show(NoInternetPanel, false);
}

// Nothing raises onFailedShowAds; a second check against an outside address would send
// traffic off this machine, so it reports the platform's reachability instead.
void GameController::OnShowAdsFailed() {
    onNoInternet.Invoke(isConnectedInternet());
}
