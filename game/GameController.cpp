#include "game/GameController.h"

#include "data/SaveKeys.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"

using engine::PlayerPrefs;

engine::Ref<GameController> GameController::instance_;

GameController::~GameController() {
    if (instance_.get() == this) instance_.reset();
}

void GameController::Awake() {
    instance_.reset(this);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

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
