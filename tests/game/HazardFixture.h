#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenManager.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "tests/support/EngineFixture.h"

namespace hazard_test {

// A running engine with physics, tweens, a silent audio manager that knows the hazards' sounds,
// and a game controller waiting for a line (WAITDRAW). Steps(n) runs n frames of exactly one
// physics step each.
class HazardFixture : public testing_support::EngineFixture {
protected:
    static constexpr float kStep = engine::Clock::kFixedDeltaTime;

    HazardFixture() {
        engine::Log::ClearHistory();
        for (const char* sound : {"Cannon", "PersonDead", "Explosive", "CarBrake"}) {
            audio_.LoadSound(sound, engine::PcmView::Float(blip_));
        }
        game_ = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        game_->SetState(GameState::WAITDRAW);
    }
    ~HazardFixture() override { GameController::OnPlay.Clear(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            time_.Advance(kStep);
            engine_.Frame(kStep);
        }
    }
    void Play() { game_->SetState(GameState::PLAY); }

    // How many times the sound was started.
    int Plays(const std::string& sound) const {
        int count = 0;
        for (const auto& entry : audio_.History()) {
            if (entry.op == "play" && entry.name == sound) ++count;
        }
        return count;
    }
    // How many log lines of that level contain the text.
    static int Logged(const std::string& text, engine::LogLevel level = engine::LogLevel::Info) {
        int count = 0;
        for (const auto& line : engine::Log::History()) {
            if (line.level == level && line.text.find(text) != std::string::npos) ++count;
        }
        return count;
    }

    // A tagged box: static without a rigid body, or dynamic.
    static engine::GameObject* Box(const std::string& name, const std::string& tag,
                                   engine::Vec2 center, engine::Vec2 size, bool dynamic) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->transform().SetPosition(center);
        if (dynamic) go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }

    engine::PhysicsWorld2D world_;
    engine::TweenManager tweens_;
    std::vector<float> blip_ = std::vector<float>(4410, 0.1f);
    engine::AudioManager audio_{std::make_unique<engine::NullAudioBackend>(),
                                [this] { return engine_.clock().realtimeSinceStartup(); }};
    GameController* game_ = nullptr;
};

}  // namespace hazard_test
