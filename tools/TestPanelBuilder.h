#pragma once

namespace engine {
class Transform;
}
class GameController;

// Fills the game's hidden `testPanel` with the developer tools (the level and coin fields with
// their buttons, the shop reset and the close button), lays the invisible opening button over
// the level title and adds the TestPanelController - all only when this run offers the panel
// (TestPanelController::Available). Objects are named after the fields that hold them.
class TestPanelBuilder {
public:
    static void Build(engine::Transform& canvas, GameController& game);
};
