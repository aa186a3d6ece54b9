#pragma once

// The level events of the kit's analytics: the event is named after the value.
enum class LEVEL_STATE_EVENT { start_level = 0, fail_level = 1, win_level = 2 };

const char* LEVEL_STATE_EVENTName(LEVEL_STATE_EVENT state);
