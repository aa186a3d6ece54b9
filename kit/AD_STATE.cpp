/*
 * Maps an advert step to a string literal spelled like its enumerator, so the caller has nothing
 * to free; a value outside the enumeration falls past the switch and gives "load".
 */
#include "kit/AD_STATE.h"

const char* AD_STATEName(AD_STATE state) {
    switch (state) {
        case AD_STATE::load:
            return "load";
        case AD_STATE::load_done:
            return "load_done";
        case AD_STATE::load_fail:
            return "load_fail";
        case AD_STATE::show:
            return "show";
        case AD_STATE::show_fail:
            return "show_fail";
        case AD_STATE::show_open:
            return "show_open";
        case AD_STATE::show_open_fail:
            return "show_open_fail";
        case AD_STATE::show_resume:
            return "show_resume";
        case AD_STATE::show_resume_fail:
            return "show_resume_fail";
    }
    return "load";
}
