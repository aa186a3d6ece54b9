#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

using engine::RectTransform;

namespace {

class ScrollbarTest : public ui_testing::UiFixture {};

// The loading bar: a handle of `size` at `value`; dragging moves its centre to the pointer.
TEST_F(ScrollbarTest, TheHandleCoversSizeAtValueAndFollowsADrag) {
    RectTransform* bar = Box("loadingBar", {540, 960}, {1000, 40});  // x from 40 to 1040
    bar->gameObject().AddComponent<engine::UiImage>();
    auto* scrollbar = bar->gameObject().AddComponent<engine::Scrollbar>();
    RectTransform* area = RectTransform::Create("slidingArea", &bar->transform());
    area->SetStretch();
    RectTransform* handle = RectTransform::Create("handle", &area->transform());
    handle->SetSizeDelta({});
    scrollbar->handleRect = handle;

    scrollbar->SetSize(0.3f);
    EXPECT_NEAR(40.0f, handle->ScreenBounds().x, 1e-3f);
    EXPECT_NEAR(300.0f, handle->ScreenBounds().width, 1e-3f);
    scrollbar->SetValue(1.0f);
    EXPECT_NEAR(1040.0f, handle->ScreenBounds().right(), 1e-3f);

    Frames(1);
    Press({40 + 500, 960});  // the middle: the handle's centre goes there
    EXPECT_NEAR(0.5f, scrollbar->value(), 1e-3f);
    EXPECT_NEAR(540.0f, handle->ScreenCenter().x, 1e-3f);
    Release({40 + 500, 960});
}

}  // namespace
