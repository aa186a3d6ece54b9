/*
 * Switches the weakly held banner object, doing nothing when the reference is empty.
 */
#include "endgame/WinPopupController.h"

#include "engine/core/GameObject.h"

void WinPopupController::EnableShowHideBannerController() {
    if (_objShowHideBanner) _objShowHideBanner->SetActive(true);
}

void WinPopupController::OnDisable() {
    if (_objShowHideBanner) _objShowHideBanner->SetActive(false);
}
