#include "startup/SDKPlayerPrefs.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/save/PlayerPrefs.h"
#include "tools/Debug.h"

namespace ZarvoFoundation {
namespace {

constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerMinute = 60 * 1000 * kTicksPerMillisecond;
constexpr int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;
constexpr int64_t kMillisPerDay = 86'400'000;
// Days from 0001-01-01 to 1970-01-01 (proleptic Gregorian), the engine's own epoch.
constexpr int64_t kDaysFromYearOneTo1970 = 719'162;
// The last tick of 9999-12-31, the end of the range.
constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

constexpr uint64_t kLocalMark = uint64_t{1} << 63;
// The two top bits say what kind of time the ticks are; the other 62 are the ticks.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;

int64_t TicksOf(const engine::LocalDateTime& t) {
    return (t.MillisSinceEpoch() + kDaysFromYearOneTo1970 * kMillisPerDay) * kTicksPerMillisecond;
}

engine::LocalDateTime FromTicks(int64_t ticks) {
    return engine::LocalDateTime::FromMillisSinceEpoch(ticks / kTicksPerMillisecond -
                                                       kDaysFromYearOneTo1970 * kMillisPerDay);
}

}  // namespace

void SDKPlayerPrefs::SetInt(std::string_view key, int32_t value) {
    engine::PlayerPrefs::SetInt(key, value);
}

int32_t SDKPlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

void SDKPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::SetString(key, value);
}

std::string SDKPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::PlayerPrefs::GetString(key, defaultValue);
}

void SDKPlayerPrefs::SetBoolean(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool SDKPlayerPrefs::GetBoolean(std::string_view key, bool defaultValue) {
    if (!engine::PlayerPrefs::HasKey(key)) SetBoolean(key, defaultValue);
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SDKPlayerPrefs::SetDateTime(std::string_view key, const engine::LocalDateTime& value) {
    SetString(key, std::to_string(ToPackedDate(value, CurrentUtcOffsetMinutes())));
}

engine::LocalDateTime SDKPlayerPrefs::GetDateTime(std::string_view key,
                                                  const engine::LocalDateTime& defaultValue) {
    std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    int64_t packed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), packed);
    engine::LocalDateTime out;
    if (error != std::errc() || end != text.data() + text.size() ||
        !FromPackedDate(packed, CurrentUtcOffsetMinutes(), out)) {
        Debug::LogError("Saved date \"" + std::string(key) +
                        "\" is not a packed date; the default is used");
        return defaultValue;
    }
    return out;
}

int64_t SDKPlayerPrefs::ToPackedDate(const engine::LocalDateTime& local, int utcOffsetMinutes) {
    assert(local.year >= 1 && local.year <= 9999);
    int64_t utc = TicksOf(local) - utcOffsetMinutes * kTicksPerMinute;
    // A local time in the first hours of year 1, east of UTC, falls before the start of the
    // range in UTC: the form wraps it to the top of the tick range, and reading undoes that.
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalMark);
}

bool SDKPlayerPrefs::FromPackedDate(int64_t packed, int utcOffsetMinutes,
                                    engine::LocalDateTime& out) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalMark) {
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks += utcOffsetMinutes * kTicksPerMinute;
    }
    if (ticks < 0 || ticks > kMaxTicks) return false;
    out = FromTicks(ticks);
    return true;
}

int SDKPlayerPrefs::CurrentUtcOffsetMinutes() {
    engine::Engine* running = engine::Engine::TryGet();
    if (!running) return 0;
    const engine::Clock& clock = running->clock();
    // The two readings may be a moment apart on the system clock; offsets are whole minutes.
    const double millis =
        static_cast<double>(clock.LocalNow().MillisSinceEpoch() - clock.UnixMillis());
    return static_cast<int>(std::lround(millis / 60'000.0));
}

}  // namespace ZarvoFoundation
