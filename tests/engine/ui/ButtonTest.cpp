#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace {

class ButtonTest : public ui_testing::UiFixture {};

// The handlers of one click run in the order they were added; removals (one, all, or a
// handler removing itself while the list runs) take effect from the next click on.
TEST_F(ButtonTest, ClickHandlersRunInOrderAndCanBeRemoved) {
    engine::Button* b = MakeButton("button", {540, 960}, {200, 200});
    std::string ran;
    b->onClick.AddListener([&] { ran += "a"; });
    const int second = b->onClick.AddListener([&] { ran += "b"; });
    int self = 0;
    self = b->onClick.AddListener([&] {
        ran += "s";
        b->onClick.RemoveListener(self);
    });
    b->onClick.AddListener(nullptr);  // kept in its place, skipped
    b->onClick.AddListener([&] { ran += "c"; });
    Frames(1);

    Tap({540, 960});
    EXPECT_EQ("absc", ran);
    ran.clear();
    Tap({540, 960});
    EXPECT_EQ("abc", ran);  // the self-removing handler is gone

    ran.clear();
    b->onClick.RemoveListener(second);
    b->onClick.Invoke();
    EXPECT_EQ("ac", ran);

    ran.clear();
    b->onClick.RemoveAllListeners();
    EXPECT_EQ(0u, b->onClick.listenerCount());
    Tap({540, 960});
    EXPECT_EQ("", ran);
    b->onClick.AddListener([&] { ran += "new"; });
    Tap({540, 960});
    EXPECT_EQ("new", ran);
}

}  // namespace
