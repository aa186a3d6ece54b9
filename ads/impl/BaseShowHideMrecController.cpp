/*
 * Pushes an MREC wish when the component is enabled and pops it from the same controller when
 * disabled.
 */
#include "ads/impl/BaseShowHideMrecController.h"

#include "ads/AdsMediationController.h"
#include "ads/impl/ReadBannerPosition.h"
#include "engine/assets/FieldReader.h"
#include "startup/ZarvoData.h"

void BaseShowHideMrecController::ForceHideMrec() {
    AdsMediationController::Instance().ClearMrecAppearance();
}

bool BaseShowHideMrecController::ActualShowOnEnabled() const {
    // Both must hold; a disabled switch still leads to a push, but with a false wish.
    return ZarvoFoundation::ZarvoData::MrecEnabled() && _showOnEnabled;
}

void BaseShowHideMrecController::ReadFields(const engine::FieldReader& fields) {
    _showOnEnabled = fields.Bool("_showOnEnabled", _showOnEnabled);
    _position = ReadBannerPosition(fields, "_position", _position);
}

void BaseShowHideMrecController::OnEnable() {
    AdsMediationController& ads = AdsMediationController::Instance();
    pushedTo_.reset(&ads);
    ads.PushMrecAppearance(&gameObject(), _position, ActualShowOnEnabled(), ShouldShowMrec());
}

void BaseShowHideMrecController::OnDisable() {
    // The reference is empty if the controller has gone, and then there is no entry left to take
    // off.
    if (AdsMediationController* ads = pushedTo_.get()) {
        ads->PopMrecAppearance(&gameObject(), ShouldShowMrec());
    }
    pushedTo_.reset();
}
