#pragma once

namespace engine {
class Transform;
}

class EndgameController;

// Builds, in code, the end-of-level panels on the game canvas and wires them to the controller:
// the win panel (`panelWinGame`, with `viewAdsButton`, `declineButton`, `sliderRandom`, the
// coin counter and the reward preview), the item claim (`panelRewardClaim`,
// `claimRewardButton`, `noClaimRewardButton`) and the bonus offer (`panelAskLevelBonus`,
// `ToBonusLevelButton`, `DeclineBonusLevelButton`, `freeTag`). Every object is named after the
// field that holds it. Also reads the reward track and makes the banner object the win panel
// switches.
class EndgamePanelBuilder {
public:
    static void Build(engine::Transform& canvas, EndgameController& endgame);

private:
    static void BuildWinPanel(engine::Transform& canvas, EndgameController& endgame);
    static void BuildClaimPanel(engine::Transform& canvas, EndgameController& endgame);
    static void BuildBonusPanel(engine::Transform& canvas, EndgameController& endgame);
};
