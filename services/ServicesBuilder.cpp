/*
 * Assembles the rating prompt, the update controller and the notifications as scene objects, and
 * wires them together by plain pointers. The logic components sit under the game object, while the
 * visible cover and box sit on the canvas. The rating panel's fields must be filled before its
 * Start runs, since Start attaches the button handlers, links the stars back to the panel and
 * hides both canvas objects. Build is meant to run once per scene, as it creates new objects on
 * each call.
 */
#include "services/ServicesBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "services/BasicNotifications.h"
#include "services/InAppReviewController.h"
#include "services/InAppUpdateController.h"
#include "services/RateUsPanel.h"
#include "services/StarRate.h"
#include "shop/ButtonChangeState.h"
#include "tools/Debug.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::UiFactory;

namespace {

constexpr Color kInk = Color::Hex(0x2b2340);
constexpr Color kDim = Color::Hex(0x14102ad9, true);
constexpr int kStars = 5;
constexpr float kStarSize = 130;
// Distance between the centres of neighbouring stars: with stars 130 wide, 150 leaves 20 between
// them.
constexpr float kStarGap = 150;

// White text with an ink outline, for labels that lie on coloured pictures. The insets go straight
// to the fitted label and default to zero; they keep the text off the picture's decorated edges.
engine::Text* BoldLabel(const std::string& name, Transform& parent, const std::string& text,
                        float size, engine::Vec2 insetMin = {}, engine::Vec2 insetMax = {}) {
    engine::Text* label =
        UiFactory::FittedLabel(name, parent, text, size, Color::White(), insetMin, insetMax);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = {3.0f, -3.0f};
    return label;
}

}  // namespace

void ServicesBuilder::Build(Transform& canvas, GameController& game) {
    BuildRatePanel(canvas, game);
    auto* update = GameObject::Create("inAppUpdateController", &game.transform())
                       ->AddComponent<InAppUpdateController>();
    // The controller only raises the event, so a request that finds no update ends in this log
    // line unless other listeners are added.
    update->_onAppNotUpdated.Add([] { Debug::Log("No update of the game is available"); });
    GameObject::Create("BasicNotifications")->AddComponent<BasicNotifications>();
}

void ServicesBuilder::BuildRatePanel(Transform& canvas, GameController& game) {
    // The component lives on its own object, apart from the canvas objects it shows and hides, so
    // deactivating the panel does not deactivate the component that has to open it again.
    GameObject* root = GameObject::Create("rateUsController", &game.transform());
    auto* panel = root->AddComponent<Rampline::RateUsPanel>();
    panel->inappReviewController = GameObject::Create("inappReviewController", &root->transform())
                                       ->AddComponent<InAppReviewController>();
    // The pointer is copied here, so game.endgameController must be set before Build; a later
    // change on the game would not reach the panel.
    panel->endgameController = game.endgameController;
    game.rateUsController = panel;

    RectTransform* cover = UiFactory::Stretched("RateCoverPanel", canvas);
    UiFactory::Fill(cover->gameObject(), kDim);
    panel->RateCoverPanel = &cover->gameObject();

    RectTransform* box = UiFactory::Pinned("RatePanel", canvas, {0.5f, 0.5f}, {900, 820}, {0, 40});
    UiFactory::Picture(box->gameObject(), "panel_bg", true)->type = engine::ImageType::Sliced;
    panel->RatePanel = &box->gameObject();
    Transform& b = box->transform();
    RectTransform* ribbon = UiFactory::Pinned("titleRibbon", b, {0.5f, 1}, {760, 190}, {0, 20});
    UiFactory::Picture(ribbon->gameObject(), "ribbon_title", false);
    BoldLabel("title", ribbon->transform(), "Rate us", 70, {120, 52}, {120, 30});
    // The message has a rectangle of its own, pinned to the top edge of the box; the negative
    // offset moves it down, below the ribbon.
    engine::Text* message = UiFactory::FittedLabel(
        "message",
        UiFactory::Pinned("messageRect", b, {0.5f, 1}, {760, 200}, {0, -250})->transform(),
        "Enjoying Plumora?\nTap a star to rate it", 56, kInk);
    message->lineSpacing = 1.1f;

    RectTransform* stars = UiFactory::Pinned("stars", b, {0.5f, 0.5f}, {760, kStarSize}, {0, -20});
    // Both looks are fetched once and shared by the five stars, which swap between them in
    // ShowStar.
    const engine::Sprite white = engine::SpriteLibrary::Shared().Find("star_white");
    const engine::Sprite yellow = engine::SpriteLibrary::Shared().Find("star");
    for (int i = 1; i <= kStars; ++i) {
        // Star 3 sits in the middle: star 1 lands at (1 - 3) * 150 = -300 and star 5 at 300. The
        // row is 4 * 150 + 130 = 730 wide and fits the 760 of its parent. The 3 belongs to kStars
        // = 5, so another count needs another middle.
        RectTransform* rect =
            UiFactory::Pinned("star" + std::to_string(i), stars->transform(), {0.5f, 0.5f},
                              {kStarSize, kStarSize}, {(i - 3) * kStarGap, 0});
        UiFactory::Picture(rect->gameObject(), "star_white", true);
        // Before the button, so the star hears the press itself.
        auto* star = rect->gameObject().AddComponent<Rampline::StarRate>();
        rect->gameObject().AddComponent<engine::Button>();
        star->rate = i;
        star->whiteStar = white;
        star->yellowStar = yellow;
        // Pushed in rising order, so star i is at index i - 1, which RateUsPanel relies on when it
        // colours the stars up to the chosen one.
        panel->starList.push_back(star);
    }

    RectTransform* rate = UiFactory::Pinned("rateButton", b, {0.5f, 0}, {480, 150}, {0, 110});
    // Starts with the same grey picture as offSprite below, matching a panel on which no star has
    // been chosen.
    UiFactory::Picture(rate->gameObject(), "btn_gray", true);
    rate->gameObject().AddComponent<engine::Button>();
    BoldLabel("label", rate->transform(), "Rate", 60, {34, 26}, {34, 22});
    auto* look = rate->gameObject().AddComponent<ButtonChangeState>();
    look->onSprite = engine::SpriteLibrary::Shared().Find("btn_green");
    look->offSprite = engine::SpriteLibrary::Shared().Find("btn_gray");
    // The panel keeps the ButtonChangeState, not the Button: through it the panel both switches
    // the look and attaches its click handler.
    panel->rateButton = look;

    engine::Button* close =
        UiFactory::SpriteButton("closeRateButton", b, "btn_round", {1, 1}, {130, 130}, {-40, -40});
    RectTransform* icon = UiFactory::Stretched("icon", close->transform(), {24, 24}, {24, 24});
    UiFactory::Picture(icon->gameObject(), "icon_close", false)->preserveAspect = true;
    panel->closeRateButton = close;
    // The panel hides both on its first frame.
}
