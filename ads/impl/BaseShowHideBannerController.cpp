/*
 * Turns the component's enabling and disabling into a push and a pop on the mediation controller's
 * banner stack. Awake looks up the MREC component beside it, which ActualShowOnEnabled consults
 * when the wish is pushed.
 */
#include "ads/impl/BaseShowHideBannerController.h"

#include "ads/AdsMediationController.h"
#include "ads/impl/BaseShowHideMrecController.h"
#include "ads/impl/ReadBannerPosition.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "startup/ZarvoData.h"

void BaseShowHideBannerController::ForceHideBanner() {
    AdsMediationController::Instance().ClearBannerAppearance();
}

bool BaseShowHideBannerController::ActualShowOnEnabled() const {
    if (_showOnEnabled) return true;
    const BaseShowHideMrecController* mrec = _showHideMrecController.get();
    // With its own wish off, an MREC wish on and MRECs disabled, this gives true; once MRECs are
    // enabled it gives false.
    return mrec && mrec->ShowOnEnabled() && !ZarvoFoundation::ZarvoData::MrecEnabled();
}

void BaseShowHideBannerController::ReadFields(const engine::FieldReader& fields) {
    _showOnEnabled = fields.Bool("_showOnEnabled", _showOnEnabled);
    _position = ReadBannerPosition(fields, "_position", _position);
    _showCollapsible = fields.Bool("_showCollapsible", _showCollapsible);
}

void BaseShowHideBannerController::Awake() {
    _showHideMrecController.reset(gameObject().GetComponent<BaseShowHideMrecController>());
}

void BaseShowHideBannerController::OnEnable() {
    AdsMediationController& ads = AdsMediationController::Instance();
    pushedTo_.reset(&ads);
    // The wish is worked out here only, so a later change of the remote switch is passed on at the
    // next enabling.
    ads.PushBannerAppearance(&gameObject(), _position, ActualShowOnEnabled(), ShouldShowBanner(),
                             _showCollapsible);
}

void BaseShowHideBannerController::OnDisable() {
    if (AdsMediationController* ads = pushedTo_.get()) {
        ads->PopBannerAppearance(&gameObject(), ShouldShowBanner());
    }
    pushedTo_.reset();
}
