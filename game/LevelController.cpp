/*
 * Prepares a level and decides how the attempt ends. ReadFields collects cars and goal/spawn
 * pairs, and Start turns them into a target count, spawns the cars and may change the ground
 * tiles. Goal hits count down to a win, while a lost car blocks the win at once and leads to a
 * loss after a delay. Both outcomes go through GameController's state and apply only while it is
 * PLAY. Separately, cars report their stuck state, and FixedUpdate turns lasting trouble into a
 * shaking restart button.
 */
#include "game/LevelController.h"

#include "analytics/GameAnalytics.h"
#include "data/LanguageChild.h"
#include "data/SaveKeys.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tilemap.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/CarController.h"
#include "game/GameController.h"
#include "game/SpawnPoint.h"
#include "tools/Debug.h"

engine::Ref<LevelController> LevelController::instance_;

LevelController::~LevelController() {
    // A newer level may already have registered itself in Awake, and its registration must survive
    // the end of this one.
    if (instance_.get() == this) instance_.reset();
}

void LevelController::Awake() {
    instance_.reset(this);
}

void LevelController::ReadFields(const engine::FieldReader& f) {
    for (engine::GameObject* go : f.ReferenceList("carControllers")) {
        if (auto* car = go->GetComponentInChildren<CarController>(true)) {
            carControllers.push_back(car);
        } else {
            f.Error("carControllers", "\"" + go->name() + "\" has no CarController");
        }
    }
    for (auto& pair : f.RecordList("spawnControllers")) {
        engine::GameObject* goal = pair->Reference("goal");
        engine::GameObject* spawn = pair->Reference("spawn");
        SpawnPoint* point = spawn ? spawn->GetComponent<SpawnPoint>() : nullptr;
        // Incomplete pairs are dropped here because Start and OnCarHitHuman use the spawn point
        // without a null check.
        if (!goal || !point) {
            pair->Error("spawn", "each entry needs a goal and an object with a SpawnPoint");
            continue;
        }
        spawnControllers.emplace_back(goal, point);
    }
    _tileMapGroup = f.Reference("_tileMapGroup");
    isLevelBonus = f.Bool("isLevelBonus", false);
    customText = f.String("customText", "");
    TimeCD = f.Float("TimeCD", TimeCD);
}

void LevelController::Start() {
    if (!_tileMapGroup) {
        if (auto* tilemap = gameObject().GetComponentInChildren<engine::Tilemap>(true)) {
            // The first tile map's parent stands for the whole group, so that its sibling maps get
            // the new tile set too. A map without a parent is its own group.
            engine::Transform* parent = tilemap->transform().parent();
            _tileMapGroup = parent ? &parent->gameObject() : &tilemap->gameObject();
        }
    }
    isHasCarDestroyed = false;
    isHasCarStuck = false;
    if (!carControllers.empty()) _targetCount = static_cast<int>(carControllers.size());
    // Spawn pairs replace the count of hand-placed cars rather than adding to it: 2 cars and 3
    // pairs give a target of 3.
    if (!spawnControllers.empty()) {
        _targetCount = static_cast<int>(spawnControllers.size());
        for (auto& [goal, spawn] : spawnControllers)
            spawn->SpawnCurrentCar(goal);
    }
    GameController* game = GameController::instance();
    int level = engine::PlayerPrefs::GetInt(SaveKeys::kLevel);
    if (game && level > 10 && _tileMapGroup && !game->tileSetMaps.empty()) {
        // The last tile set is never drawn; with a single one, r is 0.
        int count = static_cast<int>(game->tileSetMaps.size());
        int r = engine::Engine::Get().random().Range(0, count - 1);
        for (auto* tilemap : _tileMapGroup->GetComponentsInChildren<engine::Tilemap>(true)) {
            tilemap->SetTileSet(game->tileSetMaps[static_cast<size_t>(r)]);
        }
    }
    if (game) LanguageChild::Show(game->secondaryCustomText, customText);
}

void LevelController::SetTargetCount(int value) {
    if (value <= 0) AllGoalTargetHitted();
    _targetCount = value;
}

// With a count of 2, the first hit leaves 1, the second declares the win and leaves 0, and later
// hits are ignored.
void LevelController::onHitTarget() {
    if (_targetCount <= 0) return;
    // The win is declared before the count drops to zero.
    if (_targetCount == 1) AllGoalTargetHitted();
    _targetCount -= 1;
}

void LevelController::AllGoalTargetHitted() {
    // A lost car rules out the win immediately, even while the delayed loss is still waiting.
    if (isHasCarDestroyed) return;
    // Only play is won: not a level already won or skipped, nor one on its way out
    // (restarting behind an advert).
    if (GameController* game = GameController::instance();
        game && (game->isRestarting() || game->state() != GameState::PLAY)) {
        return;
    }
    int level = engine::PlayerPrefs::GetInt(SaveKeys::kLevel);
    if (isLevelBonus) {
        GameAnalytics::LogLevelBonusPassed(level);
    } else {
        GameAnalytics::LogLevelPassed(level);
    }
    if (GameController* game = GameController::instance()) game->SetState(GameState::WIN);
}

void LevelController::OnCarDestroyed() {
    // Further cars lost during the wait neither restart the delay nor log a second failure.
    if (delaySetLoseCoroutine.IsRunning()) return;
    if (GameController* game = GameController::instance(); game && game->isRestarting()) return;
    isHasCarDestroyed = true;
    delaySetLoseCoroutine = StartCoroutine(delaySetLose());
}

engine::Routine LevelController::delaySetLose() {
    int level = engine::PlayerPrefs::GetInt(SaveKeys::kLevel);
    if (isLevelBonus) {
        GameAnalytics::LogLevelBonusFailed(level);
    } else {
        GameAnalytics::LogLevelFailed(level);
    }
    co_await engine::WaitForSeconds(2.0);
    // An advert on screen (the skip's, say) has its outcome first: the loss waits for it, and
    // once the attempt has ended otherwise (skipped, won) it counts no more.
    GameController* game = GameController::instance();
    if (game && game->isPlayAds()) {
        co_await engine::WaitUntil([] {
            GameController* g = GameController::instance();
            return !g || !g->isPlayAds();
        });
        // Fetched again because the controller may have gone while the routine was suspended. A
        // null ends the routine below.
        game = GameController::instance();
    }
    if (!game) co_return;
    if (game->state() != GameState::PLAY) {
        Debug::Log(std::string("The lost car no longer counts: the attempt ended in ") +
                   GameStateName(game->state()));
        co_return;
    }
    game->SetState(GameState::LOSE);
}

// Works through the spawn points, so cars listed only in carControllers are not stopped. A spawn
// point whose car is gone is passed over.
void LevelController::OnCarHitHuman() {
    for (auto& [goal, spawn] : spawnControllers) {
        if (engine::GameObject* car = spawn->currentCars.get()) {
            if (auto* controller = car->GetComponent<CarController>()) controller->StopCar();
        }
    }
}

// The flag is rebuilt from all cars that have reported, not copied from this one: if A and B are
// stuck and A gets free, B keeps it true. Destroyed cars read as null and stop counting, and a car
// reporting again is not added twice.
void LevelController::RefreshCarStuck(CarController& car) {
    bool known = false;
    for (const auto& watched : stuckWatch_)
        known = known || watched == &car;
    if (!known) stuckWatch_.emplace_back(&car);
    bool stuck = false;
    for (const auto& watched : stuckWatch_) {
        const CarController* c = watched.get();
        if (c && c->carType == CarController::CarType::NORMALCAR && c->isStuck) stuck = true;
    }
    isHasCarStuck = stuck;
}

void LevelController::FixedUpdate() {
    GameController* game = GameController::instance();
    if (!game || game->state() != GameState::PLAY) return;
    if (isHasCarStuck) {
        // Stuck time adds up over the attempt, as the countdown is not refilled when the cars get
        // free: from 5 seconds, 3 stuck, a free spell and 2 more stuck bring it to zero.
        if (TimeCD > 0) TimeCD -= engine::Engine::Get().clock().fixedDeltaTime();
        if (TimeCD <= 0) game->SetRestartButtonShake();
    } else {
        game->StopRestartButtonShake();
    }
}
