/*
 * Builds the widgets of the three end-of-level panels in code: the win panel, the item claim and
 * the bonus offer. Build loads the reward data, then makes each panel as a full-screen child of
 * the canvas and writes pointers to the parts into the EndgameController's public fields, which is
 * how the controller reaches them later. The small helpers at the top make the pieces the panels
 * share: pictures, outlined labels, pill buttons, rays and the framed modal box. Each panel is
 * left inactive once it is complete. No click handlers are attached here, and texts that depend on
 * the level start empty.
 */
#include "endgame/EndgamePanelBuilder.h"

#include <cmath>

#include "ads/impl/ShowHideBannerController.h"
#include "endgame/EndgameController.h"
#include "endgame/LevelRewardData.h"
#include "endgame/WinPopupController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "shop/ButtonChangeState.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UiImage;
using engine::Vec2;

namespace {

// The art's outline colour, for text on the light panels and for outlines.
constexpr Color kInk = Color::Hex(0x2b2340);
// The dim behind a panel; it also takes every press that misses the panel's buttons.
constexpr Color kDim = Color::Hex(0x14102ad9, true);
// Sizes both the list of start spots and the list of coins, so coinStartPos and coinsFly have
// equal length.
constexpr int kFlyingCoins = 8;

RectTransform* Pinned(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
                      Vec2 position = {}) {
    return engine::UiFactory::Pinned(name, parent, anchor, size, position);
}

// Presses are ignored unless asked for, so a decoration such as a button's icon does not take part
// in input; pills and modal boxes pass true.
UiImage* Picture(GameObject& go, const std::string& sprite, bool takesPresses = false) {
    return engine::UiFactory::Picture(go, sprite, takesPresses);
}

// White lettering with the ink outline, for text on coloured art; shrinks to fit longer
// translations.
Text* BoldLabel(const std::string& name, Transform& parent, const std::string& text, float size,
                Vec2 insetMin = {}, Vec2 insetMax = {}) {
    Text* label = engine::UiFactory::FittedLabel(name, parent, text, size, Color::White(), insetMin,
                                                 insetMax);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = {3.0f, -3.0f};
    return label;
}

// A pill button with its label; `icon` (optional) sits at its left end.
Button* Pill(const std::string& name, Transform& parent, const std::string& sprite,
             const std::string& text, float textSize, Vec2 size, Vec2 position,
             const std::string& icon = "") {
    RectTransform* rect = Pinned(name, parent, {0.5f, 0.5f}, size, position);
    Picture(rect->gameObject(), sprite, true);
    auto* button = rect->gameObject().AddComponent<Button>();
    // The margin scales with the pill's width. For the 600 x 180 advert button, side is 42, the
    // icon is 100.8 high and 141.12 wide, and the label starts at 42 + 141.12 + 10 = 193.12.
    // Without an icon, left stays equal to side and the label is centred.
    const float side = size.x * 0.07f;
    float left = side;
    if (!icon.empty()) {
        const float h = size.y * 0.56f;
        // The position is that of the icon's centre, measured from the pill's left edge: side plus
        // half the icon's width (0.7 h is half of 1.4 h), which puts the icon's own left edge
        // exactly at side.
        RectTransform* i =
            Pinned("icon", rect->transform(), {0, 0.5f}, {h * 1.4f, h}, {side + h * 0.7f, 6});
        Picture(i->gameObject(), icon)->preserveAspect = true;
        left = side + h * 1.4f + 10.0f;
    }
    BoldLabel("label", rect->transform(), text, textSize, {left, 26}, {side, 22});
    return button;
}

// A button with a green (on) and a grey (off) look.
void TwoLooks(Button& button) {
    // The on look uses the same sprite as the pills passed in here are built with, so a button
    // looks the same before and after its first switch to on.
    auto* look = button.gameObject().AddComponent<ButtonChangeState>();
    look->onSprite = engine::SpriteLibrary::Shared().Find("btn_green");
    look->offSprite = engine::SpriteLibrary::Shared().Find("btn_gray");
}

GameObject* Rays(const std::string& name, Transform& parent, float size, Vec2 position) {
    RectTransform* rect = Pinned(name, parent, {0.5f, 0.5f}, {size, size}, position);
    Picture(rect->gameObject(), "rays");
    return &rect->gameObject();
}

// A full-screen panel: the dim, and the framed box in its middle with a ribbon title.
RectTransform* ModalBox(const std::string& name, Transform& canvas, Vec2 boxSize,
                        const std::string& title, Text** titleText) {
    // Returns the box, because callers place their content in it; they reach the full-screen
    // panel, which is what gets shown and hidden, as the box's parent. Inserting another level
    // between the two would make them toggle the wrong object. `titleText` may be null when the
    // title never changes.
    RectTransform* panel = engine::UiFactory::Stretched(name, canvas);
    engine::UiFactory::Fill(panel->gameObject(), kDim);
    RectTransform* box = Pinned("box", panel->transform(), {0.5f, 0.5f}, boxSize, {0, -40});
    Picture(box->gameObject(), "panel_bg", true)->type = engine::ImageType::Sliced;
    // Anchored to the middle of the box's top edge, so the ribbon straddles that edge whatever
    // height the box has.
    RectTransform* ribbon = Pinned("titleRibbon", box->transform(), {0.5f, 1}, {760, 190}, {0, 20});
    Picture(ribbon->gameObject(), "ribbon_title");
    Text* label = BoldLabel("title", ribbon->transform(), title, 70, {120, 52}, {120, 30});
    if (titleText) *titleText = label;
    return box;
}

}  // namespace

// Call it once per controller: the coin lists are appended to, never cleared, so a second call
// would leave sixteen entries in each and point the other fields at the new panels.
void EndgamePanelBuilder::Build(Transform& canvas, EndgameController& endgame) {
    endgame.levelRewardData = LevelRewardData::Load(LevelRewardData::DefaultPath());
    BuildWinPanel(canvas, endgame);
    BuildClaimPanel(canvas, endgame);
    BuildBonusPanel(canvas, endgame);
}

void EndgamePanelBuilder::BuildWinPanel(Transform& canvas, EndgameController& e) {
    RectTransform* panel = engine::UiFactory::Stretched("panelWinGame", canvas);
    GameObject& win = panel->gameObject();
    engine::UiFactory::Fill(win, kDim);
    e.panelWinGame = &win;

    // The banner shows while the panel is up.
    GameObject* banner = GameObject::Create("_objShowHideBanner", &e.transform());
    // Switched off before the component is added, so the banner controller is attached to an
    // inactive object. The object hangs under the endgame controller and not under the win panel,
    // so it has an active state of its own, which WinPopupController is given to work with.
    banner->SetActive(false);
    banner->AddComponent<ShowHideBannerController>();
    win.AddComponent<WinPopupController>()->_objShowHideBanner = banner;

    Transform& p = panel->transform();
    RectTransform* ribbon = Pinned("titleRibbon", p, {0.5f, 0.5f}, {800, 200}, {0, 660});
    Picture(ribbon->gameObject(), "ribbon_title");
    BoldLabel("title", ribbon->transform(), "Level complete!", 72, {130, 56}, {130, 32});

    // The balance, where the coins fly to.
    RectTransform* plate = Pinned("coinCounter", p, {0.5f, 1}, {380, 110}, {0, -120});
    Picture(plate->gameObject(), "coin_plate");
    // The coin icon doubles as the target of the flying coins, so moving the plate or the icon
    // moves the end of their flight too.
    RectTransform* icon = Pinned("coinsEndPos", plate->transform(), {0, 0.5f}, {120, 120}, {40, 4});
    Picture(icon->gameObject(), "coin")->preserveAspect = true;
    e.coinsEndPos = &icon->gameObject();
    e.invText = BoldLabel("invText", plate->transform(), "", 64, {110, 14}, {30, 10});

    // The reward of this win over its turning rays.
    const Vec2 coinCentre{0, 350};
    e.coinSpinBackground = Rays("coinSpinBackground", p, 720, coinCentre);
    RectTransform* bigCoin =
        Pinned("rewardCoin", p, {0.5f, 0.5f}, {230, 230}, coinCentre + Vec2{0, 30});
    Picture(bigCoin->gameObject(), "coin")->preserveAspect = true;
    RectTransform* amount =
        Pinned("rewardAmount", p, {0.5f, 0.5f}, {520, 130}, coinCentre + Vec2{0, -150});
    e.rewardCoinText = BoldLabel("rewardCoinText", amount->transform(), "", 110);

    // Coins gather around the reward, then fly into the counter.
    RectTransform* flying = Pinned("coinsFly", p, {0.5f, 0.5f}, {10, 10}, coinCentre + Vec2{0, 30});
    for (int i = 0; i < kFlyingCoins; ++i) {
        // Eight spots 45 degrees apart, turned by 0.4 rad so that none lies straight above or
        // beside the coin. Alternating radii make the ring look scattered: spot 0 lands near (212,
        // 90) at radius 230, spot 1 near (68, 167) at radius 180.
        const float a = 6.2831853f * static_cast<float>(i) / kFlyingCoins + 0.4f;
        const float r = i % 2 == 0 ? 230.0f : 180.0f;
        RectTransform* spot = Pinned("coinStartPos " + std::to_string(i), flying->transform(),
                                     {0.5f, 0.5f}, {10, 10}, {r * std::cos(a), r * std::sin(a)});
        e.coinStartPos.push_back(&spot->gameObject());
    }
    for (int i = 0; i < kFlyingCoins; ++i) {
        RectTransform* coin =
            Pinned("coin " + std::to_string(i), flying->transform(), {0.5f, 0.5f}, {96, 96});
        Picture(coin->gameObject(), "coin")->preserveAspect = true;
        // Coins wait hidden in the middle of the group; the spots above carry no picture and only
        // mark positions.
        coin->gameObject().SetActive(false);
        e.coinsFly.push_back(&coin->gameObject());
    }

    // The coming reward item: its picture fills over its silhouette as the player nears it.
    RectTransform* slot = Pinned("rewardSlot", p, {0.5f, 0.5f}, {460, 280}, {0, -40});
    Picture(slot->gameObject(), "reward_slot")->type = engine::ImageType::Sliced;
    e.rewardSlot = &slot->gameObject();
    RectTransform* gray =
        engine::UiFactory::Stretched("grayRewardImage", slot->transform(), {50, 40}, {50, 40});
    // The silhouette and the filled picture laid over it must always show the same sprite. Both
    // keep the aspect ratio within the same rectangle, so equal sprites line up exactly and
    // different ones would not.
    e.grayRewardImage = Picture(gray->gameObject(), "car_1");
    e.grayRewardImage->preserveAspect = true;
    e.outlineReward = gray->gameObject().AddComponent<engine::Outline>();
    e.outlineReward->effectColor = kInk;
    e.outlineReward->effectDistance = {6.0f, -6.0f};
    e.outlineReward->useGraphicAlpha = false;
    // The outline starts off and is switched on through outlineReward.
    e.outlineReward->SetEnabled(false);
    // A child of the silhouette, so it follows that picture's rectangle and is hidden along with
    // it.
    RectTransform* filled = engine::UiFactory::Stretched("progressRewardImage", gray->transform());
    e.progressRewardImage = Picture(filled->gameObject(), "car_1");
    e.progressRewardImage->preserveAspect = true;
    // Filled from the left edge, so a fill of 0.33 uncovers the left third of the picture and
    // leaves the silhouette showing in the rest.
    e.progressRewardImage->type = engine::ImageType::Filled;
    e.progressRewardImage->fillMethod = engine::FillMethod::Horizontal;
    e.progressRewardImage->fillOrigin = UiImage::kOriginLeft;
    // Sits just under the slot, whose bottom edge is at -40 - 140 = -180. It is a child of the
    // panel and not of the slot, so hiding rewardSlot does not hide this text.
    RectTransform* percent = Pinned("progressReward", p, {0.5f, 0.5f}, {300, 80}, {0, -215});
    e.progressRewardText = BoldLabel("progressRewardText", percent->transform(), "", 60);

    // The multiplier: the needle swings over the bands x2 .. x5 .. x2 (drawn in the art), the
    // centre pays most.
    RectTransform* bar = Pinned("sliderRandom", p, {0.5f, 0.5f}, {800, 120}, {0, -345});
    Picture(bar->gameObject(), "slider_multiplier");
    // The insets leave 800 - 16 = 784 units of travel for values -3 to 3. That makes seven bands
    // of 112 units, each 6/7 wide in value, matching the controller's limits of 3/7, 9/7, 15/7 and
    // 3. Change the insets, the slider's range or those limits together, or the needle will point
    // at one multiplier while another is paid.
    RectTransform* handleArea =
        engine::UiFactory::Stretched("handleArea", bar->transform(), {8, 0}, {8, 0});
    RectTransform* handle = RectTransform::Create("handle", &handleArea->transform());
    handle->SetSizeDelta({66, 50});
    handle->SetAnchoredPosition({0, 55});
    Picture(handle->gameObject(), "slider_arrow")->preserveAspect = true;
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    slider->handleRect.reset(handle);
    slider->minValue = -3.0f;
    slider->maxValue = 3.0f;
    // The player cannot drag the needle; only code moves it.
    slider->interactable = false;
    // Starts in the middle of the x5 band, without telling any listener of a change.
    slider->SetValueWithoutNotify(0.0f);
    e.sliderRandom = slider;

    // Watch an advert for the multiplied coins, or take the base coins.
    e.viewAdsButton =
        Pill("viewAdsButton", p, "btn_green", "", 80, {600, 180}, {0, -520}, "icon_ads");
    TwoLooks(*e.viewAdsButton);
    // The label is looked up by the name Pill gives it, so this must come before the rename on the
    // next line.
    e.coinAdsText = e.viewAdsButton->transform().Find("label")->gameObject().GetComponent<Text>();
    e.coinAdsText->gameObject().SetName("coinAdsText");
    RectTransform* adsCoin =
        Pinned("coin", e.viewAdsButton->transform(), {1, 0.5f}, {96, 96}, {-80, 8});
    Picture(adsCoin->gameObject(), "coin")->preserveAspect = true;
    // Replaces the insets Pill chose, to make room for the coin at the right end. That coin is
    // centred 80 from the edge and 96 wide, so it reaches 128 inwards, and the right inset of 140
    // clears it by 12.
    RectTransform::Of(e.coinAdsText->gameObject()).SetStretch({190, 26}, {140, 22});
    e.declineButton = Pill("declineButton", p, "btn_gray", "No thanks", 54, {420, 120}, {0, -690});

    win.SetActive(false);
}

void EndgamePanelBuilder::BuildClaimPanel(Transform& canvas, EndgameController& e) {
    Text* title = nullptr;
    RectTransform* box = ModalBox("panelRewardClaim", canvas, {900, 1040}, "", &title);
    title->gameObject().SetName("claimTitle");
    e.claimTitle = title;
    e.panelRewardClaim = &box->transform().parent()->gameObject();
    Transform& b = box->transform();
    // These rays are not handed to the controller, unlike those of the win and bonus panels.
    Rays("raysClaim", b, 760, {0, 130});
    // A card under the item, so that a pale trail stands out from the panel.
    RectTransform* card = Pinned("rewardCard", b, {0.5f, 0.5f}, {620, 380}, {0, 130});
    Picture(card->gameObject(), "reward_slot")->type = engine::ImageType::Sliced;
    // The item's framing places its picture relative to the middle of the card.
    RectTransform* holder = Pinned("rewardHolder", b, {0.5f, 0.5f}, {560, 320}, {0, 130});
    RectTransform* picture = engine::UiFactory::Stretched("imageReward", holder->transform());
    e.imageReward = Picture(picture->gameObject(), "car_1");
    e.imageReward->preserveAspect = true;
    e.claimRewardButton =
        Pill("claimRewardButton", b, "btn_green", "Claim", 72, {560, 170}, {0, -235}, "icon_ads");
    TwoLooks(*e.claimRewardButton);
    e.noClaimRewardButton =
        Pill("noClaimRewardButton", b, "btn_gray", "No thanks", 54, {420, 120}, {0, -395});
    e.panelRewardClaim->SetActive(false);
}

void EndgamePanelBuilder::BuildBonusPanel(Transform& canvas, EndgameController& e) {
    RectTransform* box =
        ModalBox("panelAskLevelBonus", canvas, {900, 1040}, "Bonus level", nullptr);
    e.panelAskLevelBonus = &box->transform().parent()->gameObject();
    Transform& b = box->transform();
    e.bonusSpinBackground = Rays("bonusSpinBackground", b, 700, {0, 170});
    RectTransform* star = Pinned("bonusStar", b, {0.5f, 0.5f}, {280, 280}, {0, 170});
    Picture(star->gameObject(), "star")->preserveAspect = true;
    RectTransform* message = Pinned("message", b, {0.5f, 0.5f}, {760, 120}, {0, -60});
    engine::UiFactory::FittedLabel("text", message->transform(), "Play a bonus level now!", 58,
                                   kInk);
    e.ToBonusLevelButton =
        Pill("ToBonusLevelButton", b, "btn_green", "Play", 76, {560, 170}, {0, -235}, "icon_ads");
    TwoLooks(*e.ToBonusLevelButton);
    // The badge covers the advert mark: the first bonus level costs nothing.
    RectTransform* tag =
        Pinned("freeTag", e.ToBonusLevelButton->transform(), {0, 0.5f}, {180, 180}, {96, 18});
    tag->transform().SetLocalRotation(12.0f);
    Picture(tag->gameObject(), "badge_burst");
    BoldLabel("label", tag->transform(), "FREE", 40, {28, 40}, {28, 36});
    // Kept as a separate object, so the badge can be hidden to uncover the advert icon without
    // touching the button.
    e.freeTag = &tag->gameObject();
    e.DeclineBonusLevelButton =
        Pill("DeclineBonusLevelButton", b, "btn_gray", "No thanks", 54, {420, 120}, {0, -395});
    e.panelAskLevelBonus->SetActive(false);
}
