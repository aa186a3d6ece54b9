#pragma once

#include <cstdint>

#include "engine/core/LocalDateTime.h"

namespace ZarvoFoundation {

// The saved install and session counters. The keys are the saved format.
class SDKLogsPrefs {
public:
    SDKLogsPrefs() = delete;

    static constexpr const char* kFirstOpenKey = "first_run";
    static constexpr const char* kFirstOpenTimeKey = "first_open_time";
    static constexpr const char* kSessionIdKey = "session_id";
    static constexpr const char* kEngageDayKey = "engage_day";
    static constexpr const char* kDayFromInstallKey = "day_from_install";

    // True until the first session has been counted; the first read stores true.
    static bool firstOpen();
    static void SetFirstOpen(bool value);
    // When the first session was counted, local time; a day before now when absent.
    static engine::LocalDateTime firstOpenTime();
    static void SetFirstOpenTime(const engine::LocalDateTime& value);
    // The number of the current session, from 0; -1 before the first.
    static int32_t SessionID();
    static void SetSessionID(int32_t value);
    // Days the game was played on, counted from 0: a session whose day from install differs
    // from the previous session's adds one. -1 before the first session.
    static int32_t EngageDay();
    static void SetEngageDay(int32_t value);
    // Whole days from the first session to the latest; -1 before the first.
    static int32_t DayFromInstall();
    static void SetDayFromInstall(int32_t value);
};

}  // namespace ZarvoFoundation
