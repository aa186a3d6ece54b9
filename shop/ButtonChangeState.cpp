/*
 * Switches a two-state button between its looks and passes click listeners on to the button
 * beneath it. ChangeState is the entry point: it sets the state's objects through
 * ChangeContentState, then the sprite, then the slide held in moveSq. Awake settles which button
 * is used; without one, ChangeState and the listener calls change nothing.
 */
#include "shop/ButtonChangeState.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tools/Debug.h"

void ButtonChangeState::Awake() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
}

void ButtonChangeState::ChangeState(bool isOn) {
    if (!button) return;
    ChangeContentState(isOn);
    // Stop a slide still running, or quick toggles would leave two tweens pulling the picture to
    // different places.
    moveSq.Kill();
    moveSq = engine::MakeSequence();
    const engine::Sprite& look = isOn ? onSprite : offSprite;
    if (auto* image = button->gameObject().GetComponent<engine::UiImage>()) image->SetSprite(look);
    if (!rootImgMove || !isMoveButton) return;
    rootImgMove->SetSprite(look);
    // The target is a fixed local position, not an offset, so repeated calls do not add up: with
    // moveDistance 10, switching on with Left ends at (10, 0), and switching off returns to (0,
    // 0).
    engine::Vec2 target{};
    if (isOn) {
        switch (moveType) {
            case MoveType::Left:
                target = {moveDistance, 0};
                break;
            case MoveType::Right:
                target = {-moveDistance, 0};
                break;
            case MoveType::Up:
                target = {0, moveDistance};
                break;
            case MoveType::Down:
                target = {0, -moveDistance};
                break;
        }
    }
    moveSq.Append(engine::TweenLocalPosition(rootImgMove->transform(), target, 0.2f)
                      .SetEase(engine::Ease::InBack));
}

void ButtonChangeState::ChangeContentState(bool isOn) {
    for (engine::GameObject* go : onShowGO) {
        if (go) go->SetActive(isOn);
    }
    for (engine::GameObject* go : offShowGO) {
        if (go) go->SetActive(!isOn);
    }
}

void ButtonChangeState::ChangeOffText(const std::string& content, bool isEnable) {
    if (!offAlert) return;
    offAlert->gameObject().SetActive(isEnable);
    offAlert->text = content;
}

// Returns the id RemoveEventButton needs, or 0 when there is no button.
int ButtonChangeState::AddEventOnClickButton(std::function<void()> action) {
    if (!action) Debug::Log("Action nulled");
    if (!button) return 0;
    return button->onClick.AddListener(std::move(action));
}

void ButtonChangeState::RemoveEventButton(int id) {
    if (button) button->onClick.RemoveListener(id);
}

void ButtonChangeState::RemoveAllEventButton() {
    if (button) button->onClick.RemoveAllListeners();
}
