#pragma once

namespace engine {
class Transform;
}
class GameController;

// Builds the rating panel in code on the game's canvas (the dim cover, the panel with its five
// stars, the rate and close buttons) and the store review controller, and hands the panel to
// the game controller as `rateUsController`. Objects are named after the fields that hold them.
class RateUsPanelBuilder {
public:
    static void Build(engine::Transform& canvas, GameController& game);
};
