/*
 * Holds the growing log text, passes it on after each line, and keeps a static reference to the
 * live panel from Awake until its destruction.
 */
#include "tools/NotiManager.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "kit/AdManager.h"

engine::Ref<NotiManager> NotiManager::instant;

NotiManager::~NotiManager() {
    // A newer panel may have taken the reference over in its Awake; only the current holder clears
    // it.
    if (instant.get() == this) instant.reset();
}

void NotiManager::Awake() {
    instant.reset(this);
    // Clear of a bottom banner of the service kit's ad manager, where one is allowed now.
    Kestrin::AdManager* kitAds = Kestrin::AdManager::Recorded();
    auto* panel = gameObject().GetComponent<engine::RectTransform>();
    if (!kitAds || !panel || !kitAds->isBannerCurrentlyAllow()) return;
    const std::string_view position =
        Kestrin::AdManager::BannerPositionName(kitAds->BannerPosition());
    if (position.starts_with("Bottom")) {
        // Only the lower edge moves: with NotiManagerView's top offset of 476, a panel 460 high
        // shrinks to 156.
        panel->SetOffsetMin({panel->offsetMin().x, kBannerClearance});
    }
}

void NotiManager::Log(const std::string& line) {
    text_ += "\n";
    text_ += line;
    if (onTextChanged) onTextChanged(text_);
}
