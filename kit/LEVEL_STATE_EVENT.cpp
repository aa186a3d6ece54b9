/*
 * Maps each level event to its text; a value outside the three enumerators falls back to
 * "start_level".
 */
#include "kit/LEVEL_STATE_EVENT.h"

const char* LEVEL_STATE_EVENTName(LEVEL_STATE_EVENT state) {
    switch (state) {
        case LEVEL_STATE_EVENT::start_level:
            return "start_level";
        case LEVEL_STATE_EVENT::fail_level:
            return "fail_level";
        case LEVEL_STATE_EVENT::win_level:
            return "win_level";
    }
    return "start_level";
}
