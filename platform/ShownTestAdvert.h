#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A full-screen test advert a local stand-in has put on screen, as its on-screen card draws it.
// The stand-in keeps the last one after it closed, so the card can show how it ended.
struct ShownTestAdvert {
    // A new number for every advert shown by the service.
    uint64_t id = 0;
    // "interstitial", "rewarded" or "app_open".
    std::string format;
    // The ad unit it was loaded for.
    std::string unit;
    // The placement it was shown with; may be empty.
    std::string placement;
    // Service clock (real seconds) when it went up.
    double shownAt = 0.0;
    // Service clock when it closes by itself.
    double closesAt = 0.0;
    // It grants a reward when watched until it closes by itself.
    bool rewarded = false;
    // The reward was granted.
    bool rewardGranted = false;
    // It is off the screen (by itself or closed early by the user).
    bool closed = false;
    // The user closed it before it closed by itself.
    bool closedEarly = false;
    // Service clock when it closed.
    double closedAt = 0.0;
};

}  // namespace platform
