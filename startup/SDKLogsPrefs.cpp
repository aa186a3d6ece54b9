/*
 * Maps the install and session counters onto saved keys through SDKPlayerPrefs and keeps no copy
 * of its own. It does no counting: the caller reads a value, adds one and writes it back.
 */
#include "startup/SDKLogsPrefs.h"

#include "engine/core/Engine.h"
#include "startup/SDKPlayerPrefs.h"

namespace ZarvoFoundation {
namespace {

constexpr int64_t kMillisPerDay = 86'400'000;

engine::LocalDateTime ADayBeforeNow() {
    const engine::LocalDateTime now = engine::Engine::Get().clock().LocalNow();
    return engine::LocalDateTime::FromMillisSinceEpoch(now.MillisSinceEpoch() - kMillisPerDay);
}

}  // namespace

bool SDKLogsPrefs::firstOpen() {
    return SDKPlayerPrefs::GetBoolean(kFirstOpenKey, true);
}

void SDKLogsPrefs::SetFirstOpen(bool value) {
    SDKPlayerPrefs::SetBoolean(kFirstOpenKey, value);
}

// The time is saved as a UTC moment and read back with the current offset: saved at 10:00 in
// UTC+2, it reads 08:00 in UTC+0. The fallback is computed on each call, even when a time is
// saved.
engine::LocalDateTime SDKLogsPrefs::firstOpenTime() {
    return SDKPlayerPrefs::GetDateTime(kFirstOpenTimeKey, ADayBeforeNow());
}

void SDKLogsPrefs::SetFirstOpenTime(const engine::LocalDateTime& value) {
    SDKPlayerPrefs::SetDateTime(kFirstOpenTimeKey, value);
}

int32_t SDKLogsPrefs::SessionID() {
    return SDKPlayerPrefs::GetInt(kSessionIdKey, -1);
}

void SDKLogsPrefs::SetSessionID(int32_t value) {
    SDKPlayerPrefs::SetInt(kSessionIdKey, value);
}

int32_t SDKLogsPrefs::EngageDay() {
    return SDKPlayerPrefs::GetInt(kEngageDayKey, -1);
}

void SDKLogsPrefs::SetEngageDay(int32_t value) {
    SDKPlayerPrefs::SetInt(kEngageDayKey, value);
}

// The default of -1 differs from the first session's day 0, so that session counts as an engaged
// day.
int32_t SDKLogsPrefs::DayFromInstall() {
    return SDKPlayerPrefs::GetInt(kDayFromInstallKey, -1);
}

void SDKLogsPrefs::SetDayFromInstall(int32_t value) {
    SDKPlayerPrefs::SetInt(kDayFromInstallKey, value);
}

}  // namespace ZarvoFoundation
