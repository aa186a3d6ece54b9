#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Button;
using engine::Input;
using engine::Vec2;

namespace {

class UiEventSystemTest : public ui_testing::UiFixture {
protected:
    // Counts the clicks of a button by name into `clicks_`.
    Button* Counted(const std::string& name, Vec2 centre, Vec2 size,
                    engine::Transform* parent = nullptr) {
        Button* b = MakeButton(name, centre, size, parent);
        b->onClick.AddListener([this, name] { clicks_.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks_;
};

// The top one of two overlapping buttons is the later sibling: it takes the press and the game
// never sees it; where only the lower one lies, the lower one does.
TEST_F(UiEventSystemTest, TheTopmostButtonTakesThePressAndTheGameDoesNotSeeIt) {
    Counted("below", {500, 500}, {300, 300});
    Counted("above", {600, 600}, {300, 300});
    Frames(1);

    Press({620, 620});
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerDownForGame());
    EXPECT_TRUE(Input::IsPointerOverUI());
    Release({620, 620});
    Tap({400, 400});
    EXPECT_EQ((std::vector<std::string>{"above", "below"}), clicks_);
}

TEST_F(UiEventSystemTest, APressOnEmptyCanvasReachesTheGame) {
    Counted("button", {500, 500}, {100, 100});
    Frames(1);
    Press({900, 1500});
    EXPECT_TRUE(Input::GetPointerDownForGame());
    EXPECT_FALSE(Input::IsPointerOverUI());
    Release({900, 1500});
    EXPECT_TRUE(clicks_.empty());
}

// Presses lay out only what is shown; a panel moved while hidden takes presses where it has gone
// once it is shown, and none where it was.
TEST_F(UiEventSystemTest, APanelMovedWhileHiddenTakesPressesWhereItIsOnceShown) {
    Counted("visible", {200, 200}, {100, 100});
    // Its bottom-left corner at canvas (340, 760); the button 100 px in from it, so its centre
    // is on screen at (440, 1060).
    engine::RectTransform* panel = Box("panel", {540, 960}, {400, 400});
    Counted("inPanel", {100, 1820}, {100, 100}, &panel->transform());
    panel->gameObject().SetActive(false);
    Frames(1);
    Tap({440, 1060});
    Tap({200, 200});
    // Moved by its Transform (as a tween moves it), 300 px to the right, while hidden.
    engine::Transform& t = panel->transform();
    t.SetLocalPosition(t.localPosition() + Vec2{300, 0});
    Tap({200, 200});
    EXPECT_EQ((std::vector<std::string>{"visible", "visible"}), clicks_);

    panel->gameObject().SetActive(true);
    Tap({440, 1060});
    Tap({740, 1060});
    EXPECT_EQ((std::vector<std::string>{"visible", "visible", "inPanel"}), clicks_);
    EXPECT_EQ(panel->anchoredPosition(), engine::RectTransform::ScreenToCanvas({840, 960}));
}

// Canvases are tested from the highest sortingOrder down, whatever their creation order.
TEST_F(UiEventSystemTest, AHigherCanvasWinsOverALaterOne) {
    engine::Canvas* top = engine::Canvas::Create("top", 5);
    engine::Canvas* later = engine::Canvas::Create("later", 0);
    Counted("onTop", {540, 960}, {200, 200}, &top->transform());
    Counted("onLater", {540, 960}, {200, 200}, &later->transform());
    Frames(1);
    Tap({540, 960});
    top->gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ((std::vector<std::string>{"onTop", "onLater"}), clicks_);
}

// Of canvases in the same order the later made lies on top, even when it was shown first; one
// being destroyed takes no press from the moment it is.
TEST_F(UiEventSystemTest, CanvasesOfOneOrderStackByCreationAndADestroyedOneTakesNoPress) {
    engine::GameObject* holder = engine::GameObject::Create("holder");
    holder->SetActive(false);
    engine::RectTransform* earlyRect = engine::RectTransform::Create("early", &holder->transform());
    earlyRect->SetStretch();
    auto* early = earlyRect->gameObject().AddComponent<engine::Canvas>();
    early->sortingOrder = 3;
    engine::Canvas* later = engine::Canvas::Create("later", 3);
    Counted("onEarly", {540, 960}, {200, 200}, &early->transform());
    Counted("onLater", {540, 960}, {200, 200}, &later->transform());
    Frames(1);
    holder->SetActive(true);  // the early canvas wakes only now
    Tap({540, 960});
    engine::GameObject::Destroy(&later->gameObject());
    Tap({540, 960});
    EXPECT_EQ((std::vector<std::string>{"onLater", "onEarly"}), clicks_);
}

TEST_F(UiEventSystemTest, WhatDoesNotTakePressesLetsThemThrough) {
    struct Case {
        const char* name;
        void (*cover)(engine::GameObject& cover);
        bool coverTakesPress;
    };
    const Case cases[] = {
        {"an opaque cover", [](engine::GameObject&) {}, true},
        {"a transparent cover still blocks",
         [](engine::GameObject& g) { g.GetComponent<engine::UiImage>()->color.a = 0.0f; }, true},
        {"not a raycast target",
         [](engine::GameObject& g) { g.GetComponent<engine::UiImage>()->raycastTarget = false; },
         false},
        {"inactive", [](engine::GameObject& g) { g.SetActive(false); }, false},
        {"image disabled",
         [](engine::GameObject& g) { g.GetComponent<engine::UiImage>()->SetEnabled(false); },
         false},
        {"a group that lets presses through",
         [](engine::GameObject& g) {
             g.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks_.clear();
        Button* below = Counted("below", {540, 960}, {400, 400});
        engine::GameObject& cover = Box("cover", {540, 960}, {1080, 1920})->gameObject();
        cover.AddComponent<engine::UiImage>();
        c.cover(cover);
        Frames(1);
        Tap({540, 960});
        EXPECT_EQ(c.coverTakesPress, clicks_.empty());
        engine::GameObject::Destroy(&below->gameObject());
        engine::GameObject::Destroy(&cover);
        Frames(1);
    }
}

// A picture whose left half is opaque and right half transparent, over a button: with an alpha
// threshold, a press on the transparent half falls through to the button.
TEST_F(UiEventSystemTest, ATransparentPixelFallsThroughWithAnAlphaThreshold) {
    engine::SpriteInfo info;
    info.name = "ui_test_half";
    info.size = {200, 200};
    info.ui = true;
    engine::Sprite half = engine::SpriteLibrary::Shared().AddSvg(
        info,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
                 <rect x="0" y="0" width="100" height="200" fill="#ff0000"/></svg>)");
    Counted("below", {540, 960}, {400, 400});
    auto* picture =
        Box("picture", {540, 960}, {200, 200})->gameObject().AddComponent<engine::UiImage>();
    picture->SetSprite(half);
    Frames(1);

    Tap({590, 960});  // the transparent half, but no threshold: the picture takes it
    EXPECT_TRUE(clicks_.empty());
    picture->alphaHitTestMinimumThreshold = 0.5f;
    Tap({490, 960});  // opaque
    EXPECT_TRUE(clicks_.empty());
    Tap({590, 960});  // transparent
    EXPECT_EQ((std::vector<std::string>{"below"}), clicks_);
}

TEST_F(UiEventSystemTest, AClickNeedsThePressAndTheReleaseOnTheButton) {
    Counted("button", {540, 960}, {200, 200});
    Frames(1);
    Press({540, 960});
    Move({560, 1000});  // moving within the button keeps the click
    Release({560, 1000});
    Press({540, 960});
    Move({900, 1500});
    Release({900, 1500});  // released outside: no click
    Press({900, 1500});
    Move({540, 960});
    Release({540, 960});  // pressed outside: no click
    EXPECT_EQ((std::vector<std::string>{"button"}), clicks_);
}

TEST_F(UiEventSystemTest, APressAndReleaseInOneFrameClick) {
    Counted("button", {540, 960}, {200, 200});
    Frames(1);
    Input::InjectPointer(0, engine::PointerPhase::Began, {540, 960});
    Input::InjectPointer(0, engine::PointerPhase::Ended, {540, 960});
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"button"}), clicks_);
}

// A press on a button's label reaches the button.
TEST_F(UiEventSystemTest, APressOnAChildGraphicGoesToTheButtonAbove) {
    Button* button = Counted("button", {540, 960}, {400, 200});
    auto* label = engine::RectTransform::Create("label", &button->transform());
    label->SetStretch();
    label->gameObject().AddComponent<engine::UiImage>();
    Frames(1);
    Tap({540, 960});
    EXPECT_EQ((std::vector<std::string>{"button"}), clicks_);
}

TEST_F(UiEventSystemTest, NonInteractableButtonsDoNotClick) {
    struct Case {
        const char* name;
        void (*disable)(Button& b);
    };
    const Case cases[] = {
        {"interactable false", [](Button& b) { b.interactable = false; }},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }},
        {"in a non-interactable group",
         [](Button& b) {
             b.gameObject().AddComponent<engine::CanvasGroup>()->interactable = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks_.clear();
        Button* b = Counted("button", {540, 960}, {200, 200});
        c.disable(*b);
        Frames(1);
        Tap({540, 960});
        EXPECT_TRUE(clicks_.empty());
        Press({540, 960});
        EXPECT_FALSE(Input::GetPointerDownForGame());  // still the UI's press
        Release({540, 960});
        engine::GameObject::Destroy(&b->gameObject());
        Frames(1);
    }

    // Made interactable between press and release: the press did not count.
    Button* b = Counted("button", {540, 960}, {200, 200});
    b->interactable = false;
    Frames(1);
    Press({540, 960});
    b->interactable = true;
    Release({540, 960});
    EXPECT_TRUE(clicks_.empty());
    Tap({540, 960});
    EXPECT_EQ((std::vector<std::string>{"button"}), clicks_);
}

TEST_F(UiEventSystemTest, ThePressedButtonShrinksAndTintsWhileHeld) {
    Button* b = Counted("button", {540, 960}, {200, 200});
    Frames(1);
    const float width = b->gameObject().GetComponent<engine::RectTransform>()->ScreenBounds().width;
    Press({540, 960});
    auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(width * b->pressedScale, rect->ScreenBounds().width, 1e-3f);
    EXPECT_EQ(b->colors.pressedColor, b->target()->transitionTint());
    EXPECT_EQ((Vec2{1, 1}), b->transform().localScale());  // a look only
    Release({540, 960});
    EXPECT_NEAR(width, rect->ScreenBounds().width, 1e-3f);
    b->interactable = false;
    Frames(1);
    EXPECT_EQ(b->colors.disabledColor, b->target()->transitionTint());
}

TEST_F(UiEventSystemTest, TapTargetsTellTheCentreAndWhetherTheObjectCanBeTapped) {
    Button* b = Counted("button", {300, 400}, {200, 100});
    Frames(1);
    engine::UiTapTarget t = engine::UiEventSystem::TapTargetOf(b->gameObject());
    EXPECT_TRUE(t.active);
    EXPECT_TRUE(t.selectable);
    EXPECT_TRUE(t.interactable);
    EXPECT_TRUE(t.reachable);
    EXPECT_EQ((Vec2{300, 400}), t.screenCenter);

    b->interactable = false;
    EXPECT_FALSE(engine::UiEventSystem::TapTargetOf(b->gameObject()).interactable);
    b->interactable = true;
    Box("cover", {540, 960}, {1080, 1920})->gameObject().AddComponent<engine::UiImage>();
    EXPECT_FALSE(engine::UiEventSystem::TapTargetOf(b->gameObject()).reachable);
    b->gameObject().SetActive(false);
    EXPECT_FALSE(engine::UiEventSystem::TapTargetOf(b->gameObject()).active);
}

}  // namespace
