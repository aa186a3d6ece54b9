/*
 * Places a muzzle point at the end of a barrel and creates balls there that are pushed along the
 * barrel's up axis. A shot comes from a direct call of FireCannon or, with isAutoFireAfterDraw,
 * from the shared GameController::OnPlay event. That listener captures this, so it is registered
 * under this as its owner and removed when the barrel is disabled or destroyed.
 */
#include "game/CanonBarrel.h"

#include <filesystem>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CanonBall.h"
#include "game/GameController.h"

void CanonBarrel::ReadFields(const engine::FieldReader& f) {
    if (f.Has("ballPrefab")) {
        std::string path = f.String("ballPrefab");
        std::string file = engine::DataPrefab::assetDirectory() + "/" + path;
        if (!std::filesystem::is_regular_file(file)) {
            f.Error("ballPrefab", "no template file \"" + path + "\"");
        } else {
            // A damaged template file reports itself.
            ballPrefab = engine::DataPrefab::Load(file, path);
        }
    }
    directionHead.reset(f.Reference("directionHead"));
    firePower = f.Float("firePower", firePower);
    isAutoFireAfterDraw = f.Bool("isAutoFireAfterDraw", isAutoFireAfterDraw);
}

void CanonBarrel::Start() {
    if (engine::GameObject* head = directionHead.get()) {
        // Half the art's length from the barrel's origin along local y: art 3 units long puts the
        // muzzle at y = 1.5. Without art it stays at 0.
        head->transform().SetLocalPosition({0.0f, BarrelWidth() * 0.5f});
    }
    if (isAutoFireAfterDraw) GameController::OnPlay.Add([this] { FireCannon(); }, this);
}

void CanonBarrel::OnDisable() {
    GameController::OnPlay.RemoveAll(this);
}

void CanonBarrel::OnDestroy() {
    GameController::OnPlay.RemoveAll(this);
}

float CanonBarrel::BarrelWidth() {
    auto* art = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    return art ? art->drawSize().x : 0.0f;
}

void CanonBarrel::FireCannon() {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play("Cannon");
    engine::GameObject* head = directionHead.get();
    if (!ballPrefab || !head) {
        engine::Log::Error("CanonBarrel on '" + gameObject().path() +
                           "': needs ballPrefab and directionHead to fire");
        return;
    }
    engine::GameObject* ball = engine::GameObject::Instantiate(*ballPrefab, &head->transform());
    if (!ball) return;
    if (auto* canonBall = ball->GetComponent<CanonBall>()) {
        // The direction comes from the barrel's own transform, not from the muzzle's, so turning
        // directionHead does not change the shot.
        canonBall->Fire(transform().TransformDirection({0.0f, 1.0f}), firePower);
    }
}
