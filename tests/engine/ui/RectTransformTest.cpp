#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

class RectTransformTest : public testing_support::EngineFixture {
protected:
    RectTransformTest() { canvas_ = engine::Canvas::Create("Canvas"); }

    // A panel of `size` at the centre of the canvas.
    RectTransform* Panel(Vec2 size) {
        RectTransform* panel = RectTransform::Create("panel", &canvas_->transform());
        panel->SetSizeDelta(size);
        return panel;
    }

    engine::Canvas* canvas_ = nullptr;
};

void ExpectRect(const Rect& expected, const Rect& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.width, actual.width, 1e-3f);
    EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // The child in its parent (P = parent size): bottom-left x, y (up) and size, as functions
    // of P so one case checks several parent sizes.
    Rect (*expected)(Vec2 P);
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInParentsOfEverySize) {
    const LayoutCase cases[] = {
        {"pinned at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         [](Vec2 P) {
             return Rect{P.x / 2 - 50, P.y / 2 - 25, 100, 50};
         }},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         [](Vec2) {
             return Rect{10, 20, 100, 50};
         }},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         [](Vec2 P) {
             return Rect{P.x - 110, P.y - 70, 100, 50};
         }},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         [](Vec2 P) {
             return Rect{10, 20, P.x - 40, P.y - 60};
         }},
        {"stretched along the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {-20, 80},
         [](Vec2 P) {
             return Rect{10, 5, P.x - 20, 80};
         }},
        {"off-centre anchor, pivot bottom-right",
         {0.25f, 0.75f},
         {0.25f, 0.75f},
         {1, 0},
         {0, 0},
         {100, 50},
         [](Vec2 P) {
             return Rect{P.x / 4 - 100, P.y * 0.75f, 100, 50};
         }},
    };
    for (Vec2 parentSize : {Vec2{600, 800}, Vec2{300, 500}, Vec2{1080, 1920}}) {
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(parentSize.x) + "x" +
                         std::to_string(parentSize.y));
            RectTransform* panel = Panel(parentSize);
            RectTransform* child = RectTransform::Create("child", &panel->transform());
            child->SetAnchors(c.anchorMin, c.anchorMax);
            child->SetPivot(c.pivot);
            child->SetAnchoredPosition(c.anchoredPosition);
            child->SetSizeDelta(c.sizeDelta);

            // The expected rectangle in the parent, y up, moved to screen space.
            const Rect in = c.expected(parentSize);
            const float parentLeft = 540 - parentSize.x / 2, parentTop = 960 - parentSize.y / 2;
            const Rect screen{parentLeft + in.x, parentTop + parentSize.y - (in.y + in.height),
                              in.width, in.height};
            ExpectRect(screen, child->ScreenBounds());
            EXPECT_NEAR(child->size().x, in.width, 1e-3f);
            EXPECT_NEAR(child->size().y, in.height, 1e-3f);
            engine::GameObject::Destroy(&panel->gameObject());
            Frames(1);
        }
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform* panel = Panel({600, 800});
    RectTransform* child = RectTransform::Create("child", &panel->transform());
    child->SetStretch({10, 20}, {30, 40});
    EXPECT_EQ((Vec2{10, 20}), child->offsetMin());
    EXPECT_EQ((Vec2{-30, -40}), child->offsetMax());

    ExpectRect({250, 600, 560, 740}, child->ScreenBounds());  // the panel is at (240, 560)
    child->SetOffsetMin({50, 20});  // the left edge moves in; the right edge stays
    ExpectRect({290, 600, 520, 740}, child->ScreenBounds());
    child->SetOffsetMax({-30, 0});  // the top edge moves up to the parent's
    ExpectRect({290, 560, 520, 780}, child->ScreenBounds());
}

// A panel grows around its pivot, children with it; a turn swaps the extents.
TEST_F(RectTransformTest, TransformScaleAndRotationActAboutThePivot) {
    RectTransform* panel = Panel({600, 800});
    panel->SetPivot({0.5f, 0.0f});  // bottom centre: it grows up from its bottom edge
    panel->SetAnchoredPosition({0, -400});
    RectTransform* child = RectTransform::Create("child", &panel->transform());
    child->SetStretch();

    ExpectRect({240, 560, 600, 800}, child->ScreenBounds());
    panel->transform().SetLocalScale(0.5f);
    ExpectRect({390, 960, 300, 400}, child->ScreenBounds());
    EXPECT_EQ((Vec2{540, 1360}), RectTransform::CanvasToScreen(panel->transform().position()));

    panel->transform().SetLocalScale(1.0f);
    panel->transform().SetLocalRotation(90.0f);  // about the bottom centre, counter-clockwise
    ExpectRect({540 - 800, 1360 - 300, 800, 600}, child->ScreenBounds());

    panel->transform().SetLocalScale(0.0f);
    Vec2 local;
    EXPECT_FALSE(child->ScreenToLocal({540, 1000}, local));
    EXPECT_FALSE(child->ContainsScreenPoint({540, 1360}));
}

// A position tween or SetParent moves the Transform; the rectangle follows and keeps the new
// place when its anchors are laid out again.
TEST_F(RectTransformTest, MovingTheTransformMovesTheRectangle) {
    RectTransform* panel = Panel({600, 800});
    RectTransform* child = RectTransform::Create("child", &panel->transform());
    child->SetSizeDelta({100, 100});
    EXPECT_EQ((Vec2{540, 960}), child->ScreenCenter());

    child->transform().SetPosition(RectTransform::ScreenToCanvas({300, 700}));
    EXPECT_EQ((Vec2{300, 700}), child->ScreenCenter());
    EXPECT_EQ((Vec2{-240, 260}), child->anchoredPosition());

    RectTransform* other = RectTransform::Create("other", &canvas_->transform());
    other->SetPinned({0, 0}, {100, 100}, {100, 100});
    child->transform().SetParent(&other->transform());  // keeps its place on screen
    EXPECT_EQ((Vec2{300, 700}), child->ScreenCenter());
    child->SetAnchoredPosition({0, 0});
    EXPECT_EQ((Vec2{100, 1820}), child->ScreenCenter());
}

}  // namespace
