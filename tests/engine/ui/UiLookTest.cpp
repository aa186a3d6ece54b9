/*
 * Builds one panel of labels, a button, a slider, progress fills and a log view, runs the engine
 * for a frame before and after logging, then draws a single picture. Label and Picture create the
 * child rectangles and return the component, so the test can go on styling it. The pixel probes
 * are placed from the rectangles' own screen positions and compare colours loosely. Finer points,
 * such as the shape of the text, can be judged only in the saved picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tools/Debug.h"
#include "tools/NotiManagerView.h"

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

namespace {

// A panel with every kind of widget, drawn by the software backend. Set PLUMORA_UI_CHECK_PNG
// to a file name to keep the picture.
class UiLookTest : public ui_testing::UiFixture {
protected:
    UiLookTest() : renderer_(backend_) {}

    // The label is a child stretched over its parent, so the parent's rectangle decides where the
    // text is aligned. Give the parent its size and place, not the label.
    engine::Text* Label(const std::string& text, engine::Transform& parent, float size,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
        auto* rect = RectTransform::Create("label", &parent);
        rect->SetStretch();
        auto* t = rect->gameObject().AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = align;
        return t;
    }
    engine::UiImage* Picture(const std::string& name, engine::Transform& parent, Vec2 centreFromTop,
                             Vec2 size, const std::string& sprite) {
        auto* rect = RectTransform::Create(name, &parent);
        // Pinned to the middle of the parent's top edge, where y grows upwards, hence the minus.
        // With the panel's top at 760 - 600 = 160, a centreFromTop of {0, 400} lands at screen y =
        // 560.
        rect->SetPinned({0.5f, 1.0f}, size, {centreFromTop.x, -centreFromTop.y});
        auto* image = rect->gameObject().AddComponent<engine::UiImage>();
        image->SetSprite(sprite);
        return image;
    }

    // The renderer takes this backend in the constructor, so it has to be declared first.
    engine::SoftwareRenderBackend backend_;
    engine::Renderer2D renderer_;
};

TEST_F(UiLookTest, APanelOfWidgetsDraws) {
    // Stops the test at once, since the pixel checks further down mean nothing without a working
    // backend.
    ASSERT_TRUE(backend_.ok());
    RectTransform* panel = Box("panel", {540, 760}, {900, 1200});
    auto* background = panel->gameObject().AddComponent<engine::UiImage>();
    background->SetSprite("panel_bg");
    background->type = engine::ImageType::Sliced;

    auto* title = RectTransform::Create("title", &panel->transform());
    // Pinned directly rather than through Picture, so the offset is already negative. The two
    // title lines are 110 px tall and 120 px apart, which leaves a gap of 10 px.
    title->SetPinned({0.5f, 1.0f}, {800, 110}, {0, -110});
    engine::Text* english = Label("Settings", title->transform(), 76);
    english->fontStyle = engine::FontStyle::Bold;
    english->color = Color::White();
    auto* outline = english->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = Color::Hex(0x2b2340);
    outline->effectDistance = {3, -3};
    auto* hindi = RectTransform::Create("titleHindi", &panel->transform());
    hindi->SetPinned({0.5f, 1.0f}, {800, 110}, {0, -230});
    Label("सेटिंग्स — ध्वनि और कंपन", hindi->transform(), 56)->color = Color::Hex(0x2b2340);

    engine::UiImage* pill =
        Picture("playButton", panel->transform(), {0, 400}, {480, 150}, "btn_green");
    auto* button = pill->gameObject().AddComponent<engine::Button>();
    // The tag colours just the first word; the rest takes the label's own white, set below.
    engine::Text* label = Label("<color=yellow>Play</color> खेलें", pill->transform(), 60);
    label->color = Color::White();
    label->fontStyle = engine::FontStyle::Bold;
    label->gameObject().AddComponent<engine::Outline>()->effectColor = Color::Hex(0x2b2340, false);

    engine::UiImage* bar =
        Picture("slider", panel->transform(), {0, 580}, {800, 120}, "slider_multiplier");
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->minValue = -3;
    slider->maxValue = 3;
    auto* handle = RectTransform::Create("arrow", &bar->transform());
    handle->SetSizeDelta({60, -40});
    handle->SetPivot({0.5f, 0.0f});
    handle->gameObject().AddComponent<engine::UiImage>()->SetSprite("slider_arrow");
    slider->handleRect = handle;
    // Comes last, once the range and the handle are in place. On -3 to 3, a value of 1.2 is (1.2 +
    // 3) / 6 = 0.7 of the way along.
    slider->SetValue(1.2f);

    Picture("progressBg", panel->transform(), {0, 740}, {600, 60}, "progress_bar_bg");
    engine::UiImage* fill =
        Picture("progressFill", panel->transform(), {0, 740}, {600, 60}, "progress_bar_fill");
    fill->type = engine::ImageType::Filled;
    // 0.4 of 600 px fills 240 px; the same-sized background at the same place shows in the rest.
    fill->fillAmount = 0.4f;
    engine::UiImage* ring = Picture("ring", panel->transform(), {-300, 900}, {160, 160}, "coin");
    ring->type = engine::ImageType::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->fillOrigin = engine::UiImage::kRadialTop;
    ring->fillAmount = 0.7f;
    auto* percent = RectTransform::Create("percent", &panel->transform());
    percent->SetPinned({0.5f, 1.0f}, {400, 80}, {60, -900});
    Label("40% <color=#2f8cf0>progress</color>", percent->transform(), 44);

    // The view is created and gets a frame before anything is logged, so the lines reach a running
    // view; the frame after them lets it update before the drawing.
    NotiManagerView* log = NotiManagerView::Create(canvas_->transform());
    Frames(1);
    Debug::Log("Gotta show win panel right now");
    Debug::LogWarning("No more item to claim");
    Debug::LogError("Level 12: missing prefab, loading level 1");
    Debug::Log("Check condition show rate: 2 --- 2");
    Frames(1);
    renderer_.DrawFrame(backend_);
    // With the variable unset getenv gives null and no picture is written. A failed save fails the
    // test but lets the checks below run.
    if (const char* path = std::getenv("PLUMORA_UI_CHECK_PNG")) {
        EXPECT_TRUE(backend_.SavePng(path));
    }

    // The button's green, the progress fill's left part, the log's dark panel.
    const Vec2 pillCentre = RectTransform::Of(pill->gameObject()).ScreenCenter();
    // 180 px left of the centre is still 60 px inside the 480 px wide pill, and away from the
    // middle, where the label sits.
    Color green =
        backend_.PixelAt(static_cast<int>(pillCentre.x) - 180, static_cast<int>(pillCentre.y));
    // White or grey has equal channels and fails this, so a pill drawn without its green picture
    // would be noticed.
    EXPECT_GT(green.g, green.r + 0.2f);
    const engine::Rect fillBounds = RectTransform::Of(fill->gameObject()).ScreenBounds();
    // 40 px from the left end lies within the filled 240 px; the second probe, 560 px along, lies
    // beyond it.
    Color filled = backend_.PixelAt(static_cast<int>(fillBounds.x + 40),
                                    static_cast<int>(fillBounds.center().y));
    Color unfilled = backend_.PixelAt(static_cast<int>(fillBounds.right() - 40),
                                      static_cast<int>(fillBounds.center().y));
    EXPECT_NE(filled, unfilled);
    // None of the four messages logged above contains this tag, so finding it shows that the view
    // adds the colour itself.
    EXPECT_NE(std::string::npos, log->text()->text.find("<color=red>"));
    EXPECT_FALSE(button->onClick.listenerCount());
}

}  // namespace
