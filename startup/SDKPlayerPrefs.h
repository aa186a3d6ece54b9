#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/LocalDateTime.h"

namespace ZarvoFoundation {

// Typed access to the saved values for the SDK: booleans as the integers 1 and 0, dates as the
// decimal text of a packed 64-bit date.
class SDKPlayerPrefs {
public:
    SDKPlayerPrefs() = delete;

    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    static void SetBoolean(std::string_view key, bool value);
    // A key read for the first time keeps the default it was read with: later reads with
    // another default still give the first one.
    static bool GetBoolean(std::string_view key, bool defaultValue);

    // A local time, saved as its packed form in decimal (see ToPackedDate).
    static void SetDateTime(std::string_view key, const engine::LocalDateTime& value);
    // The saved local time; the default when absent. Text that is not a packed date gives the
    // default with a logged error naming the key.
    static engine::LocalDateTime GetDateTime(std::string_view key,
                                             const engine::LocalDateTime& defaultValue);

    // The packed 64-bit date form these saves use: the time converted to UTC, counted in ticks
    // of 100 ns since 0001-01-01 00:00 in the low 62 bits, with the top bit set as the mark of
    // a local time. Read as a signed number a local date is therefore negative.
    // `utcOffsetMinutes` is local time minus UTC.
    static int64_t ToPackedDate(const engine::LocalDateTime& local, int utcOffsetMinutes);
    // Back from the packed form: a local-time mark gives the local time again; a date without
    // it is taken as it stands. False when `packed` holds no valid date.
    static bool FromPackedDate(int64_t packed, int utcOffsetMinutes, engine::LocalDateTime& out);

    // Local time minus UTC now, in minutes, as the engine's clock reports it (0 without an
    // engine).
    static int CurrentUtcOffsetMinutes();
};

}  // namespace ZarvoFoundation
