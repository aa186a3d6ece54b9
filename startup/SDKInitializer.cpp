/*
 * Brings up the analytics services over several frames and counts the session last. Awake sets the
 * remote defaults, then Start launches a routine that yields a frame before each step.
 * CountSession runs after FirebaseManager has been told to initialize, and ends by sending a user
 * property. Its counters live in SDKLogsPrefs, so each run builds on what the previous one saved.
 */
#include "startup/SDKInitializer.h"

#include "analytics/FirebaseManager.h"
#include "analytics/GameAnalytics.h"
#include "analytics/MMPManager.h"
#include "analytics/RemoteConfigManager.h"
#include "engine/core/Engine.h"
#include "startup/SDKLogsPrefs.h"

namespace Rampline {
namespace {

constexpr int64_t kMillisPerDay = 86'400'000;

}  // namespace

using ZarvoFoundation::SDKLogsPrefs;

void SDKInitializer::Awake() {
    // The analytics service is not started yet: the defaults wait inside FirebaseManager.
    RemoteConfigManager::InitializeRemoteConfig();
}

void SDKInitializer::Start() {
    StartCoroutine(StartServices());
}

engine::Routine SDKInitializer::StartServices() {
    co_await engine::NextFrame();
    MMPManager::Instance().Initialize();
    co_await engine::NextFrame();
    FirebaseManager::Instance().Initialize();
    co_await engine::NextFrame();
    CountSession(engine::Engine::Get().clock().LocalNow());
}

std::string SDKInitializer::CountSession(const engine::LocalDateTime& now) {
    SDKLogsPrefs::SetSessionID(SDKLogsPrefs::SessionID() + 1);
    // The first-open time must be stored before elapsed is taken, so that the first session gives
    // 0 days.
    if (SDKLogsPrefs::firstOpen()) {
        SDKLogsPrefs::SetFirstOpen(false);
        SDKLogsPrefs::SetFirstOpenTime(now);
    }
    // Integer division cuts the fraction off towards zero: 36 hours are one day.
    const int64_t elapsed =
        now.MillisSinceEpoch() - SDKLogsPrefs::firstOpenTime().MillisSinceEpoch();
    const auto days = static_cast<int32_t>(elapsed / kMillisPerDay);
    // Compares with the previous session's day, so it must come before that day is overwritten
    // below. The first session gives ss0:dfi0:d0; the next, 36 hours later, gives ss1:dfi1:d1.
    if (SDKLogsPrefs::DayFromInstall() != days) {
        SDKLogsPrefs::SetEngageDay(SDKLogsPrefs::EngageDay() + 1);
    }
    SDKLogsPrefs::SetDayFromInstall(days);

    const std::string sessionId = "ss" + std::to_string(SDKLogsPrefs::SessionID()) + ":dfi" +
                                  std::to_string(SDKLogsPrefs::DayFromInstall()) + ":d" +
                                  std::to_string(SDKLogsPrefs::EngageDay());
    GameAnalytics::LogFirebaseUserProperty("session_id", sessionId);
    return sessionId;
}

}  // namespace Rampline
