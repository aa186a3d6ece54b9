#pragma once

#include "ads/BannerPosition.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AdsMediationController;
class BaseShowHideMrecController;

// Asks for the banner while its object is enabled: the component pushes its wish on the
// mediation controller's banner stack when enabled and takes it off when disabled; the topmost
// wish decides what the screen shows.
class BaseShowHideBannerController : public engine::Component {
public:
    // Empties the banner stack, hiding the banner until a component is enabled again.
    void ForceHideBanner();
    // The wish this component pushes. Besides its own wish, the banner stands in for an MREC
    // on the same object that wants to show while remote "mrec_enabled" forbids MRECs.
    bool ActualShowOnEnabled() const;
    // The global banner switch this form sets with each push and pop.
    virtual bool ShouldShowBanner() const = 0;

    void ReadFields(const engine::FieldReader& fields) override;

    // The banner is wanted while the object is enabled (false: hidden while this entry is on
    // top, unless it stands in for the MREC).
    bool _showOnEnabled = true;
    // Where the banner is wanted.
    BannerPosition _position = BannerPosition::Bottom;
    // Asks for a collapsible banner.
    bool _showCollapsible = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The MREC component on the same object, found on creation (add it first when building
    // an object in code).
    engine::Ref<BaseShowHideMrecController> _showHideMrecController;
    // Where the entry went, so that the pop reaches the same stack and never makes a
    // controller while objects are being torn down.
    engine::Ref<AdsMediationController> pushedTo_;
};
