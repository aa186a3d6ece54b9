#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The one controller of the main game scene. It owns the game state and the per-run count of
// failed attempts, and reads every saved value it exposes from the store on each use.
class GameController : public engine::Component {
public:
    ~GameController() override;

    // The live controller, set when it is created.
    static GameController* instance() { return instance_.get(); }

    // Saved values, read and written straight through.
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

    // First-run defaults of the saved values; existing values are never overwritten.
    void CheckPlayerPref();

    const char* typeName() const override { return "GameController"; }

protected:
    void Awake() override;

private:
    static engine::Ref<GameController> instance_;
};
