#pragma once

#include <functional>

#include "endgame/ConfirmPopupType.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The yes/no popup that confirms replaying a level and leaving the shop. It pauses the game
// while it is open.
class ConfirmPopupController : public engine::Component {
public:
    using Action = std::function<void()>;

    // The yes button runs onConfirmAction and then closes; closing runs onCancelAction.
    void ShowPopup(ConfirmPopupType popupType, Action onConfirmAction, Action onCancelAction,
                   Action onFinishSetupCallback);
    void ClosePopup();

    engine::GameObject* confirmPanelGO = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::Button* cancelButton = nullptr;
    engine::Text* headerText = nullptr;
    Action onCancel;

    const char* typeName() const override { return "ConfirmPopupController"; }
};
