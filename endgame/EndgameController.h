#pragma once

#include "engine/core/Component.h"

// The end of a level: the win panel, the item claim and the bonus offer.
class EndgameController : public engine::Component {
public:
    void ShowWinPanel();
    // The panel is up and waits for the player.
    bool isWinPanelShowing() const { return showing_; }

    // Carries the banner component: active while the win shows, so the banner is up then.
    engine::GameObject* _objShowHideBanner = nullptr;

    const char* typeName() const override { return "EndgameController"; }

protected:
    void Update() override;

private:
    bool showing_ = false;
    long long shownFrame_ = 0;
};
