/*
 * Pins down the text Debug produces. The first tests call the pure formatters, which take the time
 * as an argument and so need no engine. The last one follows whole log calls through Write into
 * the console history and, while a NotiManager exists, on to the panel, where the time stamp comes
 * from the fixture's clock.
 */
#include "tools/Debug.h"

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tools/NotiManager.h"

namespace {

using Kind = Debug::Kind;

struct PanelCase {
    Kind kind;
    const char* expected;
};

TEST(DebugTest, PanelLinesKeepTheirExactPatterns) {
    engine::LocalDateTime evening{2026, 12, 23, 21, 5, 7, 0};
    const PanelCase cases[] = {
        {Kind::Log, "[9:05:07 PM] boom"},
        {Kind::Error, "<color=red>[9:05:07 PM] boom</color>"},
        {Kind::ErrorWithContext, "<color=red>[9: 05:07 PM] boom </color>"},
        {Kind::Warning, "<color=yellow>[9: 05:07 PM] boom </color>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Debug::PanelLine(c.kind, "boom", evening), c.expected);
}

TEST(DebugTest, TwelveHourClockAroundMidnightAndNoon) {
    // Hours 0 and 12 both leave 0 after % 12 and both show as 12; only the test against 12 on the
    // full hour tells AM from PM.
    EXPECT_EQ(Debug::TwelveHourTime({2026, 1, 1, 0, 0, 9, 0}, false), "12:00:09 AM");
    EXPECT_EQ(Debug::TwelveHourTime({2026, 1, 1, 12, 30, 0, 0}, false), "12:30:00 PM");
    EXPECT_EQ(Debug::TwelveHourTime({2026, 1, 1, 9, 5, 7, 0}, true), "9: 05:07 AM");
}

class DebugPanelTest : public testing_support::EngineFixture {};

TEST_F(DebugPanelTest, WithoutAPanelOnlyTheConsoleHearsAndWithOneBothDo) {
    engine::Log::ClearHistory();
    Debug::Log(42);
    ASSERT_EQ(engine::Log::History().size(), 1u);
    EXPECT_EQ(engine::Log::History()[0].text, "42");

    auto* panel = engine::GameObject::Create("NotiManager")->AddComponent<NotiManager>();
    Debug::_hr = "~";
    // The second argument selects ErrorWithContext, hence the blanks in the line expected below.
    Debug::LogError("broken", panel);
    // The suffix is static, so left set it would leak into later messages.
    Debug::_hr.clear();
    // The fixture's clock starts at 21:05:07.
    EXPECT_EQ(panel->text(), "\n<color=red>[9: 05:07 PM] broken~ </color>");
    EXPECT_EQ(engine::Log::History().back().text, "broken~");
    EXPECT_EQ(engine::Log::History().back().level, engine::LogLevel::Error);

    engine::GameObject::Destroy(&panel->gameObject());
    Frames(1);
    Debug::LogWarning(true);
    EXPECT_EQ(NotiManager::Instant(), nullptr);
    EXPECT_EQ(engine::Log::History().back().text, "True");
}

}  // namespace
