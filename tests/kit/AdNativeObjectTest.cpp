/*
 * Checks that FitCollider gives the widgets of a native advert box colliders of their drawn size,
 * not at once but when the frame ends.
 */
#include "kit/AdNativeObject.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::RectTransform;

class AdNativeObjectTest : public testing_support::EngineFixture {};

TEST_F(AdNativeObjectTest, EachWidgetsColliderTakesItsDrawnSizeAtTheEndOfTheFrame) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    RectTransform* view = RectTransform::Create("nativeAd", &canvas->transform());
    view->SetPinned({0.5f, 0.5f}, {900, 600});
    auto* native = view->gameObject().AddComponent<Kestrin::AdNativeObject>();
    // Already filled in when the component is added, without a frame having run.
    EXPECT_EQ(view, native->rectTransform.get());

    // Each widget becomes a child of view and so a sibling of the background, which lets
    // FitCollider reach even those that no field points to.
    auto widget = [&](const char* name, engine::Vec2 size) {
        RectTransform* rect = RectTransform::Create(name, &view->transform());
        rect->SetPinned({0.5f, 0.5f}, size);
        rect->gameObject().AddComponent<engine::BoxCollider2D>();
        return rect;
    };
    native->adBG = widget("adBG", {900, 600})->gameObject().AddComponent<engine::UiImage>();
    native->headLine = widget("headLine", {700, 90})->gameObject().AddComponent<engine::Text>();
    // Not one of the fields, but a child of the background's parent.
    RectTransform* badge = widget("badge", {84, 52});
    // No collider: left alone.
    RectTransform* plain = RectTransform::Create("plain", &view->transform());
    plain->SetPinned({0.5f, 0.5f}, {10, 10});

    native->FitCollider();
    // Still the size from before the fit: the call only schedules the work, and a caller that
    // needs the new size must wait one frame.
    EXPECT_EQ((engine::Vec2{1, 1}),
              native->headLine->gameObject().GetComponent<engine::BoxCollider2D>()->size());
    Frames(1);
    EXPECT_EQ((engine::Vec2{700, 90}),
              native->headLine->gameObject().GetComponent<engine::BoxCollider2D>()->size());
    EXPECT_EQ((engine::Vec2{900, 600}),
              native->adBG->gameObject().GetComponent<engine::BoxCollider2D>()->size());
    EXPECT_EQ((engine::Vec2{84, 52}),
              badge->gameObject().GetComponent<engine::BoxCollider2D>()->size());
}

}  // namespace
