/*
 * Checks how a Slider turns pointer positions into values and values into the places of its fill
 * and handle. The fixture builds the bar with a range of 0 to 10 and logs each onValueChanged call
 * in changes_, so tests can check both the value and how often listeners were told. Pointer
 * positions are written as the bar's left edge or centre plus an offset.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UiFixture.h"

using engine::RectTransform;
using engine::Slider;

namespace {

class SliderTest : public ui_testing::UiFixture {
protected:
    // A 600 px wide slider at the centre: a fill area and a handle area, both stretched.
    SliderTest() {
        // The bar runs from x 240 to 840, so with the range set below one unit is 60 px.
        RectTransform* root = Box("slider", {540, 960}, {600, 60});
        root->gameObject().AddComponent<engine::UiImage>();
        slider_ = root->gameObject().AddComponent<Slider>();
        RectTransform* fillArea = RectTransform::Create("fillArea", &root->transform());
        fillArea->SetStretch();
        RectTransform* fill = RectTransform::Create("fill", &fillArea->transform());
        // With a zero size delta the fill is exactly as large as the span of its anchors; the
        // handle below adds 40 px to its width.
        fill->SetSizeDelta({});
        fill->gameObject().AddComponent<engine::UiImage>();
        RectTransform* handleArea = RectTransform::Create("handleArea", &root->transform());
        handleArea->SetStretch();
        RectTransform* handle = RectTransform::Create("handle", &handleArea->transform());
        handle->SetSizeDelta({40, 0});
        handle->gameObject().AddComponent<engine::UiImage>();
        slider_->fillRect = fill;
        slider_->handleRect = handle;
        slider_->minValue = 0.0f;
        slider_->maxValue = 10.0f;
        slider_->onValueChanged.AddListener([this](float v) { changes_.push_back(v); });
        Frames(1);
    }

    Slider* slider_ = nullptr;
    std::vector<float> changes_;
};

TEST_F(SliderTest, DraggingSetsTheValueAlongTheBar) {
    Press({240 + 150, 960});  // a quarter of the way
    EXPECT_NEAR(2.5f, slider_->value(), 1e-3f);
    Move({240 + 450, 960});
    EXPECT_NEAR(7.5f, slider_->value(), 1e-3f);
    Move({2000, 960});  // beyond the end
    EXPECT_NEAR(10.0f, slider_->value(), 1e-3f);
    Release({2000, 960});
    // One call each for 2.5, 7.5 and 10; the release changes nothing and adds none.
    ASSERT_EQ(3u, changes_.size());
    EXPECT_NEAR(7.5f, changes_[1], 1e-3f);

    // The fill reaches the value, the handle stands on it.
    slider_->SetValue(4.0f);
    // 4 of 10 units on 600 px is 240 px, which happens to equal the left edge at x 240.
    EXPECT_NEAR(240.0f, slider_->fillRect->ScreenBounds().x, 1e-3f);
    EXPECT_NEAR(240.0f, slider_->fillRect->ScreenBounds().width, 1e-3f);
    EXPECT_NEAR(240.0f + 240.0f, slider_->handleRect->ScreenCenter().x, 1e-3f);
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotMakeItJump) {
    slider_->SetValue(5.0f);
    // At value 5 the handle covers x 520 to 560, so 555 grabs it 15 px off centre. That offset is
    // kept during the drag: 60 px more gives 6, where centring on the pointer would give 6.25.
    Press({540 + 15, 960});  // on the handle, right of its centre
    EXPECT_NEAR(5.0f, slider_->value(), 1e-3f);
    Move({540 + 15 + 60, 960});
    EXPECT_NEAR(6.0f, slider_->value(), 1e-3f);
    Release({540 + 75, 960});
}

TEST_F(SliderTest, WholeNumbersAndClampingApplyToEverySet) {
    slider_->wholeNumbers = true;
    Press({240 + 130, 960});  // 2.17
    EXPECT_EQ(2.0f, slider_->value());
    Release({240 + 130, 960});
    slider_->SetValue(-4.0f);
    EXPECT_EQ(0.0f, slider_->value());
    // 7.6 is still rounded to 8, but changes_ keeps only the 2 from the press and the 0 from the
    // clamped -4.
    slider_->SetValueWithoutNotify(7.6f);
    EXPECT_EQ(8.0f, slider_->value());
    EXPECT_EQ((std::vector<float>{2.0f, 0.0f}), changes_);
}

// The multiplier needle: moved by code only.
TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider_->interactable = false;
    slider_->minValue = -3.0f;
    slider_->maxValue = 3.0f;
    // The range of -3 to 3 puts 0 at the centre and makes a unit 100 px, so 1.5 stands 150 px to
    // the right.
    slider_->SetValue(0.0f);
    Press({250, 960});
    Move({800, 960});
    Release({800, 960});
    EXPECT_EQ(0.0f, slider_->value());
    slider_->SetValue(1.5f);
    EXPECT_NEAR(540.0f + 150.0f, slider_->handleRect->ScreenCenter().x, 1e-3f);
}

}  // namespace
