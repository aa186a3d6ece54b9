#include "app/LevelPlayer.h"

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/GameDriverCommands.h"
#include "app/StartUpDriverCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"

using nlohmann::json;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

GameState StateNow() {
    GameController* game = GameController::instance();
    return game ? game->state() : GameState::WAITDRAW;
}

}  // namespace

LevelPlayer::LevelPlayer(GameApp& app) : driver_(app), meter_(app.engine()) {
    AddGameDriverCommands(driver_, app);
    AddStartUpDriverCommands(driver_, app);
    AddWheelDriverQuery(driver_, meter_);
}

bool LevelPlayer::Send(const json& command, std::string& error, json* answer) {
    json reply = json::parse(driver_.Handle(command.dump()), nullptr, false);
    if (!reply.is_object() || reply["ok"] != true) {
        error = command.dump() + ": " +
                (reply.is_object() ? reply.value("error", "failed") : std::string("no answer"));
        return false;
    }
    if (answer) *answer = std::move(reply);
    return true;
}

bool LevelPlayer::Start(std::string& error) {
    json started;
    if (!Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}}, error, &started)) {
        return false;
    }
    if (started["met"] != true) {
        error = "the game did not reach its first level";
        return false;
    }
    json off = json::object();
    for (const char* format : {"interstitial", "rewarded", "banner", "mrec", "app_open"})
        off[format] = {{"fill", false}};
    return Send({{"cmd", "ads"}, {"config", off}}, error);
}

bool LevelPlayer::Load(const ShippedLevel& level, std::string& error) {
    GameController* game = GameController::instance();
    if (!game) {
        error = "the game scene is not running";
        return false;
    }
    // A jump closes a win's panels itself. A lost level sets itself up again; a jump in the middle
    // of that would be refused.
    if (StateNow() == GameState::LOSE &&
        !Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}}, error)) {
        return false;
    }
    // That goes through an advert, whose card takes presses until it has faded out; the wait
    // comes before the jump so that the line follows the level's set-up as closely as ever.
    if (!Send({{"cmd", "until"}, {"object", "testAdCard"}, {"active", false}, {"timeout", 30}},
              error)) {
        return false;
    }
    // Every attempt stands alone: failures before it would bring up the skip offer.
    game->SetCurrentFailedAttemp(0);
    // The old level goes first (it may carry the same name), then the new one is set up.
    engine::Ref<engine::GameObject> old = game->currentLevelGO;
    json load = {{"cmd", "load_level"}, {"level", level.loadLevel()}};
    if (level.bonus) load["bonus"] = true;
    if (!Send(load, error)) return false;
    auto ready = [&] {
        engine::GameObject* now = game->currentLevelGO.get();
        return !old && now && now->activeInHierarchy() && StateNow() == GameState::WAITDRAW &&
               game->currentLevel() == level.loadLevel();
    };
    for (int frames = 0; !ready(); ++frames) {
        if (frames > 600) {
            error = level.key + " was not set up";
            return false;
        }
        driver_.Frames(1);
    }
    // Its first frame spawns the cars.
    driver_.Frames(1);
    return true;
}

LevelPlayer::Outcome LevelPlayer::Play(const LevelStroke& stroke, double timeout) {
    Outcome outcome;
    json points = json::array();
    for (auto [x, y] : stroke.points)
        points.push_back({x, y});
    std::string error;
    json drawn;
    if (!Send({{"cmd", "stroke"}, {"points", points}, {"seconds", stroke.seconds}}, error,
              &drawn) ||
        drawn["state"] != "PLAY") {
        return outcome;
    }
    outcome.taken = true;
    const long long limit = static_cast<long long>(timeout / kFrameSeconds);
    long long frames = 0;
    for (; frames < limit; ++frames) {
        GameState state = StateNow();
        if (state == GameState::WIN || state == GameState::LOSE) break;
        driver_.Frames(1);
    }
    outcome.won = StateNow() == GameState::WIN;
    outcome.seconds = frames * kFrameSeconds;
    outcome.wheels = meter_.counts();
    return outcome;
}
