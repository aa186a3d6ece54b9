#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Outline;
class Slider;
class Text;
class Transform;
class UiImage;
}  // namespace engine

class LevelRewardData;
enum class RewardType : int32_t;
struct Item;

// The end of a level: the win panel with its coin reward, advert multiplier and progress
// towards the next reward item; then the bonus-level offer, the item claim or the next level.
// The panels are built by EndgamePanelBuilder.
class EndgameController : public engine::Component {
public:
    // --- The win panel ---
    void ShowWinPanel();
    // Builds and shows the win panel (the rating prompt also starts it when it is hidden).
    engine::Routine DelayShowWinPanel();
    // A uniformly random base reward in [minCoinPerGame, maxCoinPerGame).
    int32_t CoinRewardPerGame() const;
    void OnPressViewAdsButton();
    void OnPressDeclineButton();
    engine::Routine DoFlyCoin(int32_t coinValue);
    engine::Routine IncreaseCoin(int32_t value);
    engine::Routine RewardProgressRun(float progress);
    void CloseWinPanel();
    void ShowWinPopupSuccess();
    // The per-step work: the rays turn, the slider swings, the multiplied amount follows it.
    void DoRotateImage(float deltaTime);
    void DoSlideRandom(double gameTime);
    void CheckBonusCoinShow();
    // The needle form of the multiplier (no needle is built in this game).
    void DoRotateRandom(double gameTime);
    static float angleConvertPos(float i) { return i >= 180.0f ? 360.0f - i : i; }
    static float sliderConvertValue(float i) { return i < 0.0f ? -i : i; }
    // The multiplier a slider value earns, or 0 when it lies beyond the last band.
    int MultiplierAt(float sliderValue) const;

    // --- The item claim and the bonus offer ---
    void ShowAskClaimItemPanel();
    void OnCloseClaimItemPanel();
    void ShowAskBonusPanel();
    void OnPressToBonusLevel();
    void OnCloseBonusPanel(bool isMoveToBonus);

    // Ends whatever end-of-level flow is under way, at once and with nothing left armed: every
    // panel is hidden, its routines and tweens stop, and advert answers still on their way are
    // ignored (a level jump from the developer tools, say).
    void CloseAllPanels();
    // A win panel, claim or bonus offer is open or on its way.
    bool isFlowRunning() const { return flowRunning_; }
    // Whole percentage text as the progress bar shows it ("33%").
    static std::string PercentText(float fraction);

    // --- Fields (set by the scene builder) ---
    engine::GameObject* panelWinGame = nullptr;
    engine::Button* viewAdsButton = nullptr;
    engine::Button* declineButton = nullptr;
    engine::Text* invText = nullptr;
    bool isStoppedRoll = true;
    int32_t minCoinPerGame = 20;   // base reward of a normal level, inclusive
    int32_t maxCoinPerGame = 41;   // exclusive
    int32_t currentReward = 0;     // base coins of this win
    int32_t currentAdsReward = 0;  // currentReward times the multiplier under the slider
    std::vector<engine::GameObject*> coinStartPos;
    engine::GameObject* coinsEndPos = nullptr;
    std::vector<engine::GameObject*> coinsFly;
    engine::Text* rewardCoinText = nullptr;
    engine::GameObject* coinSpinBackground = nullptr;
    engine::Text* coinAdsText = nullptr;
    engine::UiImage* grayRewardImage = nullptr;
    engine::UiImage* progressRewardImage = nullptr;
    engine::Text* progressRewardText = nullptr;
    // The card the preview sits on: shown and hidden with the preview.
    engine::GameObject* rewardSlot = nullptr;
    engine::GameObject* panelRewardClaim = nullptr;
    engine::UiImage* imageReward = nullptr;
    engine::Text* claimTitle = nullptr;
    engine::Button* claimRewardButton = nullptr;
    engine::Button* noClaimRewardButton = nullptr;
    std::shared_ptr<const LevelRewardData> levelRewardData;
    engine::Outline* outlineReward = nullptr;
    engine::GameObject* arrowRoot = nullptr;
    float maxX5Angles = 0.0f;
    float maxX4Angles = 0.0f;
    float maxX3Angles = 0.0f;
    float maxX2Angles = 0.0f;
    engine::Slider* sliderRandom = nullptr;
    float speedRandom = 2.5f;  // radians per second of the swing
    // Only [1] of each is read: the largest distance from the slider's centre that earns it.
    std::vector<float> x5Range{0.0f, 3.0f / 7.0f};
    std::vector<float> x4Range{0.0f, 9.0f / 7.0f};
    std::vector<float> x3Range{0.0f, 15.0f / 7.0f};
    std::vector<float> x2Range{0.0f, 3.0f};
    engine::GameObject* panelAskLevelBonus = nullptr;
    engine::Button* ToBonusLevelButton = nullptr;
    engine::Button* DeclineBonusLevelButton = nullptr;
    engine::GameObject* bonusSpinBackground = nullptr;
    engine::GameObject* freeTag = nullptr;
    engine::Ref<engine::GameObject> smokePreviewEndgame;

    const char* typeName() const override { return "EndgameController"; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    // Grows `target` from 0 over 0.5 s; `ready` runs once it has grown.
    void Grow(engine::Transform& target, std::function<void()> ready = nullptr);
    void Shrink(engine::Transform& target, std::function<void()> done);
    // Grows a button and gives it `handler` as its only click handler once it has grown.
    void GrowButton(engine::Button* button, std::function<void()> handler);
    void SetButtonsInteractable(bool on);
    void ShowPreview(bool visible);
    void ShowProgressPreview(int32_t level);
    void DestroySmokePreview();
    // A live copy of the trail's shop form under `parent`, kept in smokePreviewEndgame.
    void MakeSmokePreview(int trailId, engine::Transform& parent);
    // Wraps an advert answer so that it does nothing once the flow it belongs to has ended.
    std::function<void()> Guard(std::function<void()> action);
    void PlayClaimHandler();
    void DeclineClaimHandler();
    void DeclineBonusHandler();
    bool isBonusLevelWon() const;
    // The shop catalogue holds item `id` of that kind.
    bool isInCatalogue(RewardType type, int id) const;
    void NextLevel(bool isBonusLevel);

    bool flowRunning_ = false;
    // Counts the flows; an advert answer carries the count of the flow that asked.
    int flow_ = 0;
    // The claim offered now (its kind and catalogue index).
    int claimType_ = 3;
    int claimId_ = 0;
};
