#include "endgame/EndgameController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/GameController.h"

// Until the coin reward and its panel exist, a win shows the screen confetti and the next
// tap anywhere moves on to the next level.
void EndgameController::ShowWinPanel() {
    showing_ = true;
    shownFrame_ = engine::Engine::Get().clock().frameCount();
    if (_objShowHideBanner) _objShowHideBanner->SetActive(true);
}

void EndgameController::Update() {
    if (!showing_) return;
    if (engine::Engine::Get().clock().frameCount() <= shownFrame_) return;
    if (!engine::Input::GetPointerDown()) return;
    showing_ = false;
    if (_objShowHideBanner) _objShowHideBanner->SetActive(false);
    if (auto* game = GameController::instance()) game->NextLevel(false);
}
