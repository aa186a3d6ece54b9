#pragma once

namespace Rampline {
class LoadingController;
}

// Builds the loading screen over the game scene in code: its own canvas above the game's (and
// below the advert and consent overlay), the background, the logo, the pencil, the progress
// bar with its percentage, and the car on its road; the game screen's banner object; and the
// LoadingController that runs it.
// Every object is named after the field that holds it.
class LoadingScreenBuilder {
public:
    // Above every canvas of the game scene; the advert overlay sorts above this.
    static constexpr int kSortingOrder = 1000;

    static Rampline::LoadingController* Build();
};
