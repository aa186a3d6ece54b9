#pragma once

namespace engine {
class Transform;
}
class GameController;

// Builds the store services and prompts of the game scene in code: the rating panel on the
// game's canvas (the dim cover, the panel with its five stars, the rate and close buttons) with
// the store review controller, handed to the game controller as `rateUsController`; the in-app
// update controller; the reminder notifications. Objects are named after the fields that hold
// them.
class ServicesBuilder {
public:
    static void Build(engine::Transform& canvas, GameController& game);

private:
    static void BuildRatePanel(engine::Transform& canvas, GameController& game);
};
