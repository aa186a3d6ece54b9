#pragma once

// Run-time switches shared across the game; none of them is saved.
class GameData {
public:
    GameData() = delete;

    // Whether the app-open advert may be shown. Starts false and nothing sets it.
    static bool isUseAOA;
};
