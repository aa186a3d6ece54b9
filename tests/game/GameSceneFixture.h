#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/SaveKeys.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataPrefab.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "game/GameController.h"
#include "game/GameSceneBuilder.h"
#include "game/LevelController.h"
#include "game/RegisterGameComponents.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace game_test {

// The game scene as the scene builder makes it from the shipped assets/scenes/game.json, on a
// running engine with physics and tweens, and an asset store whose catalogue the test writes:
// level number -> level file under assets/.
class GameSceneFixture : public testing_support::EngineFixture {
protected:
    using Levels = std::map<int, std::string>;

    GameSceneFixture()
        : audio_(std::make_unique<engine::NullAudioBackend>(),
                 [this] { return time_.RealSeconds(); }) {
        RegisterGameComponents();
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        game_ = GameSceneBuilder::Build(std::string(PLUMORA_ASSET_DIR) + "/scenes/game.json");
        engine::Log::ClearHistory();
    }
    ~GameSceneFixture() override {
        if (assets_) engine_.RemoveSystem(assets_.get());
        engine::DataPrefab::SetLayerResolver(nullptr);
        GameController::OnPlay.Clear();
    }

    // The asset store serves exactly these normal and bonus levels.
    void ServeLevels(const Levels& levels, const Levels& bonusLevels = {}) {
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [number, file] : levels) {
            entries[game_->prefixAddressablePath + std::to_string(number) + ".prefab"] = file;
        }
        for (const auto& [number, file] : bonusLevels) {
            entries[game_->prefixBonusAddressablePath + std::to_string(number) + ".prefab"] = file;
        }
        const std::string catalogue = dir_.File("catalogue.json");
        std::ofstream(catalogue) << nlohmann::json{{"entries", entries}}.dump();
        if (assets_) engine_.RemoveSystem(assets_.get());
        assets_ = std::make_unique<engine::AssetStore>(PLUMORA_ASSET_DIR, catalogue);
        ASSERT_TRUE(assets_->Initialize());
        engine_.AddSystem(assets_.get());
    }
    static std::string Shipped(int level) {
        return "prefabs/levels/level-" + std::to_string(level) + ".json";
    }

    // Sets `level` up as the developer jump does (or, with `bonus`, stores it and sets bonus
    // level `level` / 10 up); see Await.
    LevelController* Load(int level, bool bonus = false) {
        return Await([this, level, bonus] {
            if (bonus) {
                game_->SetCurrentLevel(level);
                game_->SetupBonusScene(false);
            } else {
                game_->TestSetLevel(level);
            }
        });
    }
    // Runs `start`, then the frames until a new level object has had its first frame; answers
    // its controller.
    LevelController* Await(const std::function<void()>& start) {
        engine::GameObject* before = game_->currentLevelGO.get();
        start();
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            engine::GameObject* now = game_->currentLevelGO.get();
            if (now && now != before) {
                Frames(1);
                return now->GetComponent<LevelController>();
            }
        }
        ADD_FAILURE() << "no new level was set up";
        return nullptr;
    }

    testing_support::TempDir dir_;
    engine::PhysicsWorld2D world_;
    engine::TweenManager tweens_;
    engine::AudioManager audio_;
    std::unique_ptr<engine::AssetStore> assets_;
    GameController* game_ = nullptr;
};

}  // namespace game_test
