#pragma once

// The steps of an advert the kit reports on.
enum class AD_STATE {
    load = 0,
    load_done = 1,
    load_fail = 2,
    show = 3,
    show_fail = 4,
    show_open = 5,
    show_open_fail = 6,
    show_resume = 7,
    show_resume_fail = 8,
};

// "load", "load_done", ...: the name the analytics events carry.
const char* AD_STATEName(AD_STATE state);
