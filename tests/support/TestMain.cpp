#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // Tests read the log history; echoing every line to the terminal only hides failures.
    engine::Log::SetEchoToStderr(getenv("PLUMORA_TEST_LOG") != nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
