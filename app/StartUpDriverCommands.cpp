#include "app/StartUpDriverCommands.h"

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "startup/LoadingController.h"

using nlohmann::json;

namespace {

constexpr int kStartUpFrameLimit = 60 * 60;

}  // namespace

void FinishStartUp(HeadlessDriver& driver) {
    for (int frame = 0; frame < kStartUpFrameLimit; ++frame) {
        // Before its first frame ends the first scene has not loaded the game scene yet.
        auto* loading = engine::GameObject::FindObjectOfType<Rampline::LoadingController>();
        if (GameController::instance() && (!loading || loading->finished())) return;
        driver.Frames(1);
    }
}

void AddStartUpDriverCommands(HeadlessDriver& driver, GameApp& app) {
    driver.AddQuery("loading", [](const json&, json& answer, std::string&) {
        auto* loading = engine::GameObject::FindObjectOfType<Rampline::LoadingController>();
        answer["present"] = loading != nullptr;
        if (!loading) return true;
        answer["fraction"] = loading->shownFraction();
        answer["pencilAngle"] = loading->pencilTargetAngle();
        answer["levelPreloaded"] = loading->isLevelDataLoaded;
        answer["handOver"] = loading->handOverStarted();
        answer["finished"] = loading->finished();
        return true;
    });
    (void)app;
}
