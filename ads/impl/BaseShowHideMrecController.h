#pragma once

#include "ads/BannerPosition.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AdsMediationController;

// Asks for the MREC while its object is enabled: the component pushes its wish on the mediation
// controller's MREC stack when enabled and takes it off when disabled; the topmost wish decides.
class BaseShowHideMrecController : public engine::Component {
public:
    // Empties the MREC stack, hiding the MREC until a component is enabled again.
    void ForceHideMrec();
    // The wish this component pushes: shown only while remote "mrec_enabled" allows MRECs.
    bool ActualShowOnEnabled() const;
    bool ShowOnEnabled() const { return _showOnEnabled; }
    // The global MREC switch this form sets with each push and pop.
    virtual bool ShouldShowMrec() const = 0;

    void ReadFields(const engine::FieldReader& fields) override;

    // The MREC is wanted while the object is enabled (false: hidden while this entry is on top).
    bool _showOnEnabled = true;
    // Where the MREC is wanted.
    BannerPosition _position = BannerPosition::Center;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Where the entry went, so that the pop reaches the same stack and never makes a
    // controller while objects are being torn down.
    engine::Ref<AdsMediationController> pushedTo_;
};
