#pragma once

#include "engine/core/Component.h"

// The end of a level: the win panel, the item claim and the bonus offer.
class EndgameController : public engine::Component {
public:
    void ShowWinPanel();
    // The panel is up and waits for the player.
    bool isWinPanelShowing() const { return showing_; }

    const char* typeName() const override { return "EndgameController"; }

protected:
    void Update() override;

private:
    bool showing_ = false;
    long long shownFrame_ = 0;
};
