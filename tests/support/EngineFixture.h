#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/save/ScopedMemoryPrefs.h"

namespace testing_support {

// A running engine on a virtual clock that advances only when a test says so, with in-memory
// saved values.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineFixture() : time_(engine::LocalDateTime{2026, 12, 23, 21, 5, 7, 0}), engine_(time_, 42) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            time_.Advance(kFrame);
            engine_.Frame(kFrame);
        }
    }
    // Frames covering `seconds` of real time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::VirtualTimeSource time_;
    engine::Engine engine_;
    engine::ScopedMemoryPrefs prefs_;
};

}  // namespace testing_support
