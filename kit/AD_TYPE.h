#pragma once

// The kinds of advert the kit reports on ("open" at launch, "resume" on return).
enum class AD_TYPE {
    open = 0,
    resume = 1,
    banner = 2,
    inter = 3,
    reward = 4,
    mrec = 5,
    native = 6
};

// "open", "resume", "banner", ...: the name the analytics events carry.
const char* AD_TYPEName(AD_TYPE type);
