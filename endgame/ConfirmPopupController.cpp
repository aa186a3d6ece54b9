/*
 * Fits one popup to different questions by replacing its text and button listeners at each
 * ShowPopup. Both buttons end in ClosePopup, which restarts the clock, so onCancel runs after a
 * yes too, following the confirm action.
 */
#include "endgame/ConfirmPopupController.h"

#include "data/LanguageChild.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ConfirmPopupController::ShowPopup(ConfirmPopupType popupType, Action onConfirmAction,
                                       Action onCancelAction, Action onFinishSetupCallback) {
    LanguageChild::Show(headerText, popupType == ConfirmPopupType::Exit
                                        ? "Do you want to exit?"
                                        : "Do you want to replay this level ?");
    engine::Engine::Get().clock().SetTimeScale(0.0f);
    if (confirmButton) {
        confirmButton->onClick.RemoveAllListeners();
        confirmButton->onClick.AddListener(std::move(onConfirmAction));
        confirmButton->onClick.AddListener([this] { ClosePopup(); });
    }
    if (cancelButton) cancelButton->onClick.RemoveAllListeners();
    onCancel = std::move(onCancelAction);
    if (cancelButton) cancelButton->onClick.AddListener([this] { ClosePopup(); });
    if (onFinishSetupCallback) onFinishSetupCallback();
    if (confirmPanelGO) confirmPanelGO->SetActive(true);
}

void ConfirmPopupController::ClosePopup() {
    engine::Engine::Get().clock().SetTimeScale(1.0f);
    if (onCancel) {
        // The action is moved out and the field cleared before the call, so an action that itself
        // calls ClosePopup does not run a second time.
        Action cancel = std::move(onCancel);
        onCancel = nullptr;
        cancel();
    }
    if (confirmPanelGO) confirmPanelGO->SetActive(false);
}
