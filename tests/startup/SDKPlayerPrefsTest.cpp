/*
 * Checks how dates and booleans are turned into saved preferences and read back. A local time is
 * shifted to UTC by an offset in minutes, packed into one 64-bit word and stored as decimal text
 * under its key; reading parses the text, unpacks the word and applies the offset again. The
 * packing tests pass the offset themselves, while the stored-date tests take it from the running
 * engine's clock, so a date returns unchanged when writer and reader see the same offset. Booleans
 * are stored as the integers 1 and 0.
 */
#include "startup/SDKPlayerPrefs.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/ScopedMemoryPrefs.h"
#include "tests/support/EngineFixture.h"

using engine::LocalDateTime;
using engine::PlayerPrefs;
using ZarvoFoundation::SDKPlayerPrefs;

namespace {

class SDKPlayerPrefsTest : public testing_support::EngineFixture {};

LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return LocalDateTime{y, mo, d, h, mi, s, ms};
}

TEST(SDKPlayerPrefsPackedDate, IsUtcTicksSinceYearOneWithTheLocalMark) {
    // 2026-12-23 21:05:07 is 63,933,656,707 s after 0001-01-01 00:00, i.e.
    // 639,336,567,070,000,000 ticks of 100 ns; with bit 63 set the signed word is that minus 2^63.
    const LocalDateTime local = At(2026, 12, 23, 21, 5, 7);
    EXPECT_EQ(SDKPlayerPrefs::ToPackedDate(local, 0), -8584035469784775808LL);
    // An hour east of UTC the same wall time is an hour earlier in UTC.
    EXPECT_EQ(SDKPlayerPrefs::ToPackedDate(local, 60), -8584035505784775808LL);
}

TEST(SDKPlayerPrefsPackedDate, RoundTripsEveryLocalTimeToTheMillisecond) {
    struct Case {
        LocalDateTime local;
        int offsetMinutes;
    };
    // The cases sit on edges: a leap day west of UTC, a time that is 1969-12-31 10:00 in UTC
    // because of its 14-hour offset, and the last millisecond of year 9999. The final case is
    // 12:00 UTC on the first day and so stays in range, where the one before it falls 30 minutes
    // short of year one.
    const Case cases[] = {
        {At(2026, 12, 23, 21, 5, 7), 0},
        {At(2026, 12, 23, 21, 5, 7, 999), 330},
        {At(2024, 2, 29, 0, 0, 0), -480},
        {At(1970, 1, 1, 0, 0, 0), 840},
        {At(9999, 12, 31, 23, 59, 59, 999), 0},
        {At(1, 1, 1, 0, 30, 0), 60},  // before year one in UTC: the wrapped form
        {At(1, 1, 1, 0, 0, 0), -720},
    };
    for (const Case& c : cases) {
        const int64_t packed = SDKPlayerPrefs::ToPackedDate(c.local, c.offsetMinutes);
        // The local mark is bit 63, the sign bit, so a packed local time is negative.
        EXPECT_LT(packed, 0) << c.local.ToIso();
        LocalDateTime back;
        ASSERT_TRUE(SDKPlayerPrefs::FromPackedDate(packed, c.offsetMinutes, back))
            << c.local.ToIso();
        EXPECT_EQ(back.MillisSinceEpoch(), c.local.MillisSinceEpoch()) << c.local.ToIso();
    }
}

TEST(SDKPlayerPrefsPackedDate, ADateWithoutTheLocalMarkIsTakenAsItStands) {
    const int64_t ticks = 639336567070000000LL;
    LocalDateTime back;
    // Had the 120 minutes been applied, the time would read 23:05:07.
    ASSERT_TRUE(SDKPlayerPrefs::FromPackedDate(ticks, 120, back));
    EXPECT_EQ(back.ToIso(), "2026-12-23T21:05:07");
    // The UTC kind bit alone also leaves the time as it stands.
    ASSERT_TRUE(SDKPlayerPrefs::FromPackedDate(ticks | (int64_t{1} << 62), 120, back));
    EXPECT_EQ(back.ToIso(), "2026-12-23T21:05:07");
}

TEST(SDKPlayerPrefsPackedDate, TicksPastTheEndOfTheRangeAreNoDate) {
    LocalDateTime back;
    // This is 10000-01-01 00:00 in ticks, one past the last tick of year 9999.
    EXPECT_FALSE(SDKPlayerPrefs::FromPackedDate(3155378976000000000LL, 0, back));
}

TEST_F(SDKPlayerPrefsTest, SavesADateAsANegativeDecimalAndReadsItBack) {
    const LocalDateTime local = At(2026, 12, 23, 21, 5, 7, 250);
    SDKPlayerPrefs::SetDateTime("when", local);

    const std::string text = PlayerPrefs::GetString("when");
    // The fixture's clock is expected to stand at UTC, hence the offset of 0.
    EXPECT_EQ(text, std::to_string(SDKPlayerPrefs::ToPackedDate(local, 0)));
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(SDKPlayerPrefs::GetDateTime("when", At(2000, 1, 1, 0, 0, 0)).MillisSinceEpoch(),
              local.MillisSinceEpoch());
}

TEST_F(SDKPlayerPrefsTest, AnAbsentOrUnreadableDateGivesTheDefault) {
    const LocalDateTime fallback = At(2000, 1, 2, 3, 4, 5);
    EXPECT_EQ(SDKPlayerPrefs::GetDateTime("absent", fallback).ToIso(), fallback.ToIso());

    // In turn: no number, a number with trailing text, a number above the int64 limit of about
    // 9.22e18, and a number that parses but lies past year 9999.
    for (const char* bad : {"yesterday", "12abc", "99999999999999999999", "3155378976000000000"}) {
        PlayerPrefs::SetString("bad", bad);
        // Cleared on each pass so that the single line counted below comes from this read.
        engine::Log::ClearHistory();
        EXPECT_EQ(SDKPlayerPrefs::GetDateTime("bad", fallback).ToIso(), fallback.ToIso()) << bad;
        auto log = engine::Log::History();
        ASSERT_EQ(log.size(), 1u) << bad;
        EXPECT_EQ(log[0].level, engine::LogLevel::Error);
        EXPECT_NE(log[0].text.find("\"bad\""), std::string::npos);
        EXPECT_EQ(PlayerPrefs::GetString("bad"), bad) << "the saved text is left alone";
    }
}

TEST(SDKPlayerPrefsClock, DatesUseTheEngineClocksOffsetFromUtc) {
    // Locals are destroyed in reverse order: the preferences go first, then the engine, then the
    // time source it was given.
    engine::VirtualTimeSource time(At(2026, 12, 23, 21, 5, 7), 330);
    engine::Engine running(time);
    engine::ScopedMemoryPrefs prefs;
    EXPECT_EQ(SDKPlayerPrefs::CurrentUtcOffsetMinutes(), 330);

    const LocalDateTime local = At(2026, 12, 24, 1, 0, 0);
    SDKPlayerPrefs::SetDateTime("when", local);
    // At +5:30 this local time is 19:30 UTC on the 23rd, so the stored word falls on the previous
    // day.
    EXPECT_EQ(PlayerPrefs::GetString("when"),
              std::to_string(SDKPlayerPrefs::ToPackedDate(local, 330)));
    EXPECT_EQ(SDKPlayerPrefs::GetDateTime("when", {}).ToIso(), "2026-12-24T01:00:00");
}

TEST_F(SDKPlayerPrefsTest, GetBooleanStoresTheDefaultOfTheFirstRead) {
    // Each default gets its own key, because the first read stores a value that would carry over
    // into the second pass.
    for (bool first : {true, false}) {
        const std::string key = first ? "flag_true" : "flag_false";
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(SDKPlayerPrefs::GetBoolean(key, first), first);
        // -1 is neither stored form, so it would reveal a key that was not written.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), first ? 1 : 0);
        EXPECT_EQ(SDKPlayerPrefs::GetBoolean(key, !first), first) << "the first default stays";
    }
}

TEST_F(SDKPlayerPrefsTest, BooleansAreSavedAsOneAndZeroAndOnlyOneIsTrue) {
    SDKPlayerPrefs::SetBoolean("b", true);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    SDKPlayerPrefs::SetBoolean("b", false);
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), 0);
    // A stored 2 counts as present and reads as false; the default of true is not used.
    PlayerPrefs::SetInt("b", 2);
    EXPECT_FALSE(SDKPlayerPrefs::GetBoolean("b", true));
}

}  // namespace
