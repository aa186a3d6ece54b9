#pragma once

#include "engine/core/Component.h"

// The application's first scene holds only this: it starts loading the game scene and shows
// nothing, so the window opens at once and the loading screen of the game scene takes over.
class FakeLoadScene : public engine::Component {
public:
    // The build index of the scene to load.
    int gameSceneIndex = 1;

    const char* typeName() const override { return "FakeLoadScene"; }

protected:
    void OnEnable() override;
};
