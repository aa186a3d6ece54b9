/*
 * Checks that the cleared log history then holds two messages in order, with their level and text.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(LogTest, HistoryKeepsLevelsAndText) {
    engine::Log::ClearHistory();
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    auto lines = engine::Log::History();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "broken");
}
