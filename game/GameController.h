#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/Background.h"
#include "game/GameState.h"

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Text;
class TileSet;
class Transform;
struct AssetLoadResult;
}  // namespace engine

class ConfirmPopupController;
class EndgameController;
class LineDrawController;
class ShopController;
namespace Rampline {
class RateUsPanel;
class SettingController;
}  // namespace Rampline
using Rampline::SettingController;

// An event without arguments, raised when the game state becomes PLAY.
using OnGamePlay = engine::Event<>;

// The one controller of the main game scene: the game state and what may be touched in it,
// level loading and set-up, restart and next level, the skip offer and the notices, the
// connectivity check, the background pause and the win confetti. It survives scene changes
// and keeps no copy of any saved value: each property reads the store on every use.
class GameController : public engine::Component {
public:
    ~GameController() override;

    // The live controller, set when it is created.
    static GameController* instance() { return instance_.get(); }
    // Raised when the state becomes PLAY, while `state()` still reads WAITDRAW.
    static OnGamePlay OnPlay;

    // --- State (the state machine of the game) ---
    GameState state() const { return _state; }
    void SetState(GameState value);
    int currentFailedAttemp() const { return _failAttemp; }
    void SetCurrentFailedAttemp(int value);
    bool isPlayAds() const { return _isPlayAds; }
    void SetIsPlayAds(bool value);

    // --- Saved values, read and written straight through ---
    int32_t currentLevel() const;
    void SetCurrentLevel(int32_t level);
    int32_t currentMaxLevelPlayed() const;
    void SetCurrentMaxLevelPlayed(int32_t level);
    int32_t totalInterAds() const;
    void SetTotalInterAds(int32_t count);
    int32_t totalRewardedAds() const;
    void SetTotalRewardedAds(int32_t count);
    int32_t rateGame() const;
    void SetRateGame(int32_t stars);
    // Any network reachability at all; no request is made.
    bool isConnectedInternet() const;

    // --- Flow ---
    void initGameController();
    // First-run defaults of the saved values; existing values are never overwritten.
    void CheckPlayerPref();
    void RestartLevel();
    // A restart has been asked for and its level is not in place yet; the old level judges
    // nothing meanwhile.
    bool isRestarting() const { return _restarting; }
    void NextLevel(bool isBonusLevel);
    bool isBonusGameEnd() const;
    void ShowPopupConfirmRestartLevel();
    void ShopButtonClick();
    void ShowShop();
    void SetRestartButtonShake();
    void StopRestartButtonShake();
    void SetTrackLevelPlayed();
    void FireConfettiesOnScreen();
    void TestSetLevel(int level);

    // --- Level loading ---
    void OnStateLoading();
    void SetupScene(bool isWaitAds);
    void SetupBonusScene(bool isWaitAds);
    bool isNextLevelBonus() const;
    static int getBonusLevel(int fromLevel) { return fromLevel / 10; }

    // --- Skip offer, notices, advert counters, connectivity ---
    void SkipLevel();
    void NoSkipLevel();
    void OnSuccessSkipLevelAds(bool success);
    void OnNoAdsAvailable();
    void OnFailedAdsText();
    void PlusInterAds();
    void PlusRewardAds();
    void ConstantlyCheckInternet();
    void OnNoInternet(bool isConnect);
    void ShowNoInternetPanel();
    void HideNoInternetPanel();
    void OnShowAdsFailed();

    // --- Fields (set by the scene builder) ---
    bool isFiredConfetties = false;
    float timePauseApp = 0.0f;         // real seconds since start at the last pause; 0 otherwise
    bool shouldShowResumeAds = false;  // true once a level load was first requested
    std::vector<engine::ParticleSystem*> screenConfetties;
    float confettiTotalFireTime = 1.5f;  // seconds over which the screen confetti fire
    engine::Ref<engine::GameObject> currentLevelGO;

    LineDrawController* drawController = nullptr;
    SettingController* settingController = nullptr;
    ShopController* shopController = nullptr;
    EndgameController* endgameController = nullptr;
    ConfirmPopupController* confirmPopupController = nullptr;
    Rampline::RateUsPanel* rateUsController = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* shopButton = nullptr;
    engine::Button* settingButton = nullptr;
    engine::GameObject* PanelSkipLevel = nullptr;
    engine::Button* btnSkipLevel = nullptr;
    engine::Button* btnNoSkipLevel = nullptr;
    engine::GameObject* NoInternetPanel = nullptr;
    engine::GameObject* AdsCoverPanel = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* failedRewardAdsText = nullptr;
    engine::Text* noAdsAvailableText = nullptr;
    engine::Text* secondaryCustomText = nullptr;
    engine::GameObject* testPanel = nullptr;
    // Shown while the level to play cannot be loaded (a damaged or missing file).
    engine::GameObject* LevelLoadFailedPanel = nullptr;
    // Told once when progress can no longer be saved (the disk refuses writes).
    engine::Text* progressNotSavedText = nullptr;
    // Told when the bonus level cannot be loaded and the next level is played instead.
    engine::Text* bonusLevelFailedText = nullptr;

    // Level loading.
    const std::string prefixAddressablePath = "Assets/Prefabs/Level/Level ";
    const std::string prefixBonusAddressablePath = "Assets/Prefabs/LevelBonus/Level ";
    engine::RoutineHandle c_SetupScene;
    engine::Transform* LevelSpawnLocaltion = nullptr;
    engine::SpriteRenderer* backGroundL1 = nullptr;
    engine::SpriteRenderer* backGroundL2 = nullptr;
    engine::SpriteRenderer* backGroundPurchaseL1 = nullptr;
    engine::SpriteRenderer* backGroundPurchaseL2 = nullptr;
    std::vector<Background> backgroundPair;
    std::vector<std::shared_ptr<const engine::TileSet>> tileSetMaps;

    // Notices and listener lists.
    bool isCDNoAdsAvailable = false;
    bool isCDFailedAdsText = false;
    engine::Event<bool> onSucessSkipLevelAds;
    engine::Event<bool> onNoInternet;
    engine::Event<> onFailedShowAds;

    const char* typeName() const override { return "GameController"; }

    // Back (Escape, or the phone's back key): closes the topmost panel or popup the player
    // may close; in play, or while an advert covers the game, it does nothing. Answers
    // whether something was closed.
    bool CloseTopmostPanel();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine CoroutineSetupScene(bool isWaitAds);
    engine::Routine CoroutineSetupBonusScene(bool isWaitAds);
    engine::Routine ConfettiSequence();
    engine::Routine CheckInternetEvery10Seconds();
    engine::Routine ShowNoticeFor(engine::Text* notice, bool* showing);
    void SetLevel(const engine::AssetLoadResult& result, bool isWaitAds);
    void SetLevelBonus(const engine::AssetLoadResult& result, int bonus, bool isWaitAds);
    // The title shows the translation of `titleKey` followed by `titleSuffix`.
    void PlaceLevel(const engine::AssetLoadResult& result, bool isWaitAds,
                    const std::string& titleKey, const std::string& titleSuffix);
    void ApplyBackgrounds();
    void StopScreenConfetti();
    void SetButtonsInteractable(bool settingsAndShop, bool restart);
    void ResumeAfterPause();
    // The skip button back in its normal look (after its advert, and for each new offer).
    void ResetSkipLook();
    // Whether `level` lies beyond the last level the catalogue has (or below the first): the
    // one case in which play starts over from level 1.
    bool IsPastTheLastLevel(int level) const;
    // A level object stands in the scene and is not on its way out.
    bool HasLevelInScene() const;
    // The level cannot be placed: keep the saved level, say so, and try again after a pause
    // that grows with each failure.
    void OnLevelLoadFailed(int level, const std::string& why);
    engine::Routine RetryLoadAfter(double seconds);
    // The bonus level cannot be placed: say so, and play the next level (already saved as the
    // one to play) instead, so that the player is never left without a level.
    void OnBonusLevelLoadFailed(int bonus, const std::string& why);
    // Whether the set-up holding `ticket` was overtaken (a newer one began, or its handle was
    // stopped): its answers must place nothing. Logs when so.
    bool Overtaken(uint64_t ticket) const;
    // Destroys, with an error each, level objects still standing when a level is placed.
    void RemoveLevelsLeftInTheScene();

    static engine::Ref<GameController> instance_;
    GameState _state = GameState::LOADING;
    int _failAttemp = 0;
    bool _isPlayAds = false;
    bool _resumeHandledByAds = false;
    bool _inBackground = false;
    bool _restarting = false;
    bool _waitingForNetwork = false;  // a load waits for the connectivity check
    static constexpr int kNoLevel = -1000000;
    int _loadFailures = 0;        // failed loads in a row
    int _failedLevel = kNoLevel;  // the level whose failure was logged
    engine::RoutineHandle _retryLoad;
    // Bumped by each level set-up that starts; its asset answers carry it.
    uint64_t _setupTicket = 0;
    bool _toldProgressUnsaved = false;
    bool _showingProgressNotSaved = false;
    bool _showingBonusLevelFailed = false;
    float _timeScaleBeforePause = 1.0f;
};
