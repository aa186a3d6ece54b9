/*
 * Assembles the shop's object tree and hands its parts to the ShopController. Build makes the
 * dimmed full-canvas panel and the sheet on it, then the Build helpers fill the sheet and store
 * the buttons, labels and images the controller needs in its fields. Each tab's page gets a panel
 * component and a makeButton function, which turns a catalogue index into a card and lays the
 * whole grid out again. The page sizes come from the catalogue, so the shop's database has to be
 * set before Build runs. Positions are offsets from an anchor with y pointing up, so a place below
 * the top edge has a negative y.
 */
#include "shop/ShopPanelBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "shop/BGPanel.h"
#include "shop/ButtonChangeState.h"
#include "shop/ButtonShop.h"
#include "shop/CarPanel.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "shop/SmokePanel.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UiFactory;
using engine::UiImage;
using engine::Vec2;

namespace {

// The art's outline colour, for text on light art and for outlines.
constexpr Color kInk = Color::Hex(0x2b2340);
// The dim over the game behind the shop; it also takes every press that misses the shop.
constexpr Color kDim = Color::Hex(0x14102ad9, true);

// The shop sheet inside the canvas, clear of the banner advert along the bottom (150 px), and
// the rows on it, in canvas px from the sheet's top.
constexpr Vec2 kSheetInsetMin{16, 168};
// In each pair of insets the min one holds left and bottom, the max one right and top. The bottom
// inset of 168 leaves 18 px above the 150 px banner.
constexpr Vec2 kSheetInsetMax{16, 24};
// The rows are stacked by hand: the preview covers 190 to 680, the tabs (128 high, centred on 752)
// cover 688 to 816, and the pages cover 836 to 1536. Moving or resizing one means checking its
// neighbours.
constexpr float kPreviewTop = 190;
constexpr Vec2 kPreviewSize{980, 490};
constexpr float kTabsCentre = 752;
constexpr float kPagesTop = 836;
constexpr Vec2 kPagesSize{1000, 700};
constexpr float kActionsCentre = 112;  // from the sheet's bottom

// Item buttons are drawn at these sizes and scaled to their grid cell.
constexpr Vec2 kSquareCard{230, 230};
constexpr Vec2 kPortraitCard{180, 320};
constexpr int kColumns = 4;
constexpr float kGap = 18;

RectTransform* Pinned(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
                      Vec2 position = {}) {
    return UiFactory::Pinned(name, parent, anchor, size, position);
}

// `sprite` may be empty for a picture that is filled in later.
UiImage* Picture(GameObject& go, const std::string& sprite, bool takesPresses = false) {
    if (!sprite.empty()) return UiFactory::Picture(go, sprite, takesPresses);
    auto* image = go.AddComponent<UiImage>();
    // The factory is given this flag directly; a bare image needs it set here. With the default
    // false, decoration does not claim presses meant for the button it lies on.
    image->raycastTarget = takesPresses;
    return image;
}

// The aspect ratio is kept, so `size` is the box the sprite has to fit in, not necessarily the
// size it is drawn at.
UiImage* PictureChild(const std::string& name, Transform& parent, const std::string& sprite,
                      Vec2 anchor, Vec2 size, Vec2 position = {}) {
    UiImage* image = Picture(Pinned(name, parent, anchor, size, position)->gameObject(), sprite);
    image->preserveAspect = true;
    return image;
}

// White lettering with the ink outline, shrinking to fit longer translations.
Text* BoldLabel(const std::string& name, Transform& parent, const std::string& text, float size,
                Vec2 insetMin = {}, Vec2 insetMax = {}) {
    // The insets are how callers keep the text clear of icons: the label stretches over its parent
    // minus these margins, and its lettering shrinks to what is left.
    Text* label =
        UiFactory::FittedLabel(name, parent, text, size, Color::White(), insetMin, insetMax);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = {2.0f, -2.0f};
    return label;
}

engine::Sprite SpriteNamed(const std::string& name) {
    return engine::SpriteLibrary::Shared().Find(name);
}

// A button with an on and an off look.
ButtonChangeState* TwoStateButton(const std::string& name, Transform& parent,
                                  const std::string& onSprite, const std::string& offSprite,
                                  Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform* rect = Pinned(name, parent, anchor, size, position);
    Picture(rect->gameObject(), onSprite, true);
    rect->gameObject().AddComponent<Button>();
    // The image above starts with the on sprite, so a new button shows its on look until something
    // changes the state.
    auto* look = rect->gameObject().AddComponent<ButtonChangeState>();
    look->onSprite = SpriteNamed(onSprite);
    look->offSprite = SpriteNamed(offSprite);
    return look;
}

// The price strip along a card's bottom: a coin and the coin price, or the advert mark and the
// adverts watched of those needed.
void PriceStrips(ButtonShop& card, Transform& root, float width) {
    // Both strips use this same rectangle, so they are alternatives and not neighbours. On a 230
    // px wide card it is 206 px wide and, centred 38 px up, covers 9 to 67 px from the card's
    // bottom.
    const Vec2 size{width - 24, 58};
    RectTransform* coin = Pinned("panelCoin", root, {0.5f, 0}, size, {0, 38});
    Picture(coin->gameObject(), "shop_price_tag");
    PictureChild("coinIcon", coin->transform(), "coin", {0, 0.5f}, {48, 48}, {30, 2});
    // The left inset of 56 starts just past the coin, which is 48 px wide, centred on 30 and so
    // ends at 54. The advert strip below does the same with 72 for an icon ending at 69.
    card.txtCoinPrice = BoldLabel("txtCoinPrice", coin->transform(), "0", 36, {56, 6}, {10, 6});
    card.panelCoin = &coin->gameObject();

    RectTransform* ads = Pinned("panelAds", root, {0.5f, 0}, size, {0, 38});
    Picture(ads->gameObject(), "shop_price_tag");
    card.adsIcon =
        &PictureChild("adsIcon", ads->transform(), "icon_ads", {0, 0.5f}, {62, 44}, {38, 2})
             ->gameObject();
    card.txtAdsCount = BoldLabel("txtAdsCount", ads->transform(), "0/0", 36, {72, 6}, {10, 6});
    card.panelAds = &ads->gameObject();
}

// One item card, drawn at `design` size, with every part ButtonShop drives.
ButtonShop* MakeCard(const std::string& name, Transform& page, Vec2 design, bool portrait,
                     bool withTrailCar) {
    // The card gets no position here, so new cards all sit at the page's top centre until LayOut
    // places them.
    RectTransform* rect = Pinned(name, page, {0.5f, 1}, design);
    GameObject& go = rect->gameObject();
    UiImage* face = Picture(go, portrait ? "shop_card_theme" : "shop_card", true);
    // The face has to cover the whole card rectangle, even where the sprite's proportions differ
    // from it.
    face->preserveAspect = false;
    auto* button = go.AddComponent<Button>();
    // A live trail stays on its card.
    go.AddComponent<engine::RectMask>();
    auto* card = go.AddComponent<ButtonShop>();
    card->button = button;
    Transform& root = rect->transform();

    // The cover starts hidden and without a sprite, 10 px inside the card's edge.
    card->CoverImage =
        Picture(UiFactory::Stretched("CoverImage", root, {10, 10}, {10, 10})->gameObject(), "");
    card->CoverImage->gameObject().SetActive(false);
    // SmokePanel::SetupIconButton finds this child by the name "trailCar" directly under the card,
    // so the name and the parent have to stay as they are.
    if (withTrailCar) {
        // A small car for the live trail to stream from: the car in use (the panel sets it).
        PictureChild("trailCar", root, "", {0.5f, 0.5f}, {120, 55}, {30, 20});
    }
    // The size follows the card: a 230 by 230 card gives a box of 200 by 110.4, raised 23 px from
    // the centre to leave room for the price strip.
    card->ProdImage = PictureChild("ProdImage", root, "", {0.5f, 0.5f},
                                   {design.x - 30, design.y * 0.48f}, {0, design.y * 0.1f});
    if (portrait) {
        // A theme's picture fills the card; the frame keeps its rounded edge.
        Picture(UiFactory::Stretched("frame", root)->gameObject(), "shop_card_theme_frame");
    }
    card->selectedImage = Picture(UiFactory::Stretched("selectedImage", root)->gameObject(),
                                  portrait ? "shop_card_theme_selected" : "shop_card_selected");
    // A new card starts unselected; the highlight is turned on later through ButtonShop.
    card->selectedImage->gameObject().SetActive(false);
    PriceStrips(*card, root, design.x);
    card->LockedImage = PictureChild("LockedImage", root, "lock", {1, 1}, {50, 60}, {-30, -36});
    return card;
}

// Places the page's cards in a grid of kColumns that fits the page, cards scaled to fit.
void LayOut(const std::vector<ButtonShop*>& cards, Vec2 design) {
    // An empty page stops here, which also keeps `rows` from being zero in the division for
    // fitHigh.
    const int count = static_cast<int>(cards.size());
    if (count == 0) return;
    // Rounds up, so a partly filled last row counts as a full one: 9 cards give (9 + 3) / 4 = 3
    // rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const float fitWide = (kPagesSize.x - (kColumns - 1) * kGap) / kColumns / design.x;
    const float fitHigh = (kPagesSize.y - (rows - 1) * kGap) / rows / design.y;
    // Cards shrink but never grow past their design size. Twelve square cards make 3 rows: the
    // width allows 236.5 / 230 = 1.03 and the height 221.3 / 230 = 0.96, so the scale is 0.96.
    // With 8 cards the height allows 1.48 and the scale stays 1.
    const float scale = std::min({1.0f, fitWide, fitHigh});
    const Vec2 cell = design * scale;
    for (int i = 0; i < count; ++i) {
        ButtonShop* card = cards[i];
        // A null entry leaves its cell empty, so the cards after it keep the place that belongs to
        // their index.
        if (!card) continue;
        const int row = i / kColumns, column = i % kColumns;
        // Rows fill from the left; the grid as a whole is centred.
        const int columns = std::min(kColumns, count);
        // Offsets are measured from the page's top centre to the card's centre. At scale 1 with
        // four columns of 230 px cards, column 0 lies at -1.5 * 248 = -372 and column 3 at 372;
        // with only two cards they lie at -124 and 124.
        const float x = (column - (columns - 1) * 0.5f) * (cell.x + kGap);
        const float y = -(row * (cell.y + kGap) + cell.y * 0.5f);
        card->transform().SetLocalScale({scale, scale});
        // The rectangle keeps the design size because the scale already does the shrinking;
        // passing `cell` would shrink the card twice. Only the position uses the scaled cell.
        RectTransform::Of(card->gameObject()).SetPinned({0.5f, 1}, design, {x, y});
    }
}

// A tab's page: the panel component, its cards made on demand and laid out as a grid.
template <class Panel>
Panel* Page(const std::string& name, Transform& content, const std::string& cardPrefix, Vec2 design,
            bool portrait, bool withTrailCar, int count) {
    // Every page takes this same rectangle on the sheet, so only one page at a time can be
    // usefully visible.
    RectTransform* rect =
        Pinned(name, content, {0.5f, 1}, kPagesSize, {0, -(kPagesTop + kPagesSize.y * 0.5f)});
    auto* panel = rect->gameObject().AddComponent<Panel>();
    Transform* page = &rect->transform();
    // The function is kept by the panel it points to, and `page` is the transform of that panel's
    // own object. The other values are copied because they have to outlast this call.
    panel->makeButton = [page, cardPrefix, design, portrait, withTrailCar,
                         panel](int index) -> ButtonShop* {
        ButtonShop* card =
            MakeCard(cardPrefix + std::to_string(index), *page, design, portrait, withTrailCar);
        // The new card is not in the panel's list yet, so it is added to a copy for the layout.
        // The function leaves `buttons` itself alone, and whoever calls it has to append the
        // result.
        std::vector<ButtonShop*> cards = panel->buttons;
        cards.push_back(card);
        LayOut(cards, design);
        return card;
    };
    // Each card is appended before the next one is made, because makeButton lays out what the list
    // holds plus the new card. Without that, every card would be placed as if it were alone.
    for (int i = 0; i < count; ++i)
        panel->buttons.push_back(panel->makeButton(i));
    return panel;
}

}  // namespace

// These three names have to match the prefixes BuildPages passes to Page, which joins prefix and
// index in the same way: index 3 gives "carButton3".
std::string ShopPanelBuilder::CarButtonName(int index) {
    return "carButton" + std::to_string(index);
}
std::string ShopPanelBuilder::SmokeButtonName(int index) {
    return "smokeButton" + std::to_string(index);
}
std::string ShopPanelBuilder::BgButtonName(int index) {
    return "bgButton" + std::to_string(index);
}

void ShopPanelBuilder::Build(Transform& canvas, ShopController& shop) {
    RectTransform* panelRect = RectTransform::Create("shopPanel", &canvas);
    GameObject& panel = panelRect->gameObject();
    panelRect->SetStretch();
    UiFactory::Fill(panel, kDim);
    shop.shopPanel = &panel;

    RectTransform* content =
        UiFactory::Stretched("shopContent", panelRect->transform(), kSheetInsetMin, kSheetInsetMax);
    // The sheet takes presses too, so a tap between its controls stops at the sheet. Slicing keeps
    // the corners undistorted while the middle stretches with the canvas.
    Picture(content->gameObject(), "shop_sheet", true)->type = engine::ImageType::Sliced;
    shop.shopContent = &content->gameObject();

    Transform& sheet = content->transform();
    BuildPreview(sheet, shop);
    BuildHeader(sheet, shop);
    BuildTabs(sheet, shop);
    BuildPages(sheet, shop);
    BuildActions(sheet, shop);
    // The controller hides the shop on its first frame.
}

void ShopPanelBuilder::BuildHeader(Transform& content, ShopController& shop) {
    RectTransform* ribbon = Pinned("titleRibbon", content, {0.5f, 1}, {500, 125}, {0, -96});
    Picture(ribbon->gameObject(), "ribbon_title");
    BoldLabel("title", ribbon->transform(), "Shop", 58, {70, 30}, {70, 18});

    RectTransform* coins = Pinned("coinCounter", content, {0, 1}, {270, 96}, {168, -96});
    Picture(coins->gameObject(), "shop_coin_pill");
    PictureChild("coinIcon", coins->transform(), "coin", {0, 0.5f}, {84, 84}, {44, 2});
    // The label is kept on the shop so the balance can be written into it; "0" is only its
    // starting text.
    shop.coinText = BoldLabel("coinText", coins->transform(), "0", 50, {92, 12}, {22, 12});
    shop.coinText->alignment = engine::TextAnchor::MiddleCenter;

    RectTransform* close = Pinned("closeShopPanelButton", content, {1, 1}, {120, 120}, {-84, -96});
    Picture(close->gameObject(), "btn_round", true);
    // The button is only stored here; this method attaches no click handler to it.
    shop.closeShopPanelButton = close->gameObject().AddComponent<Button>();
    Picture(UiFactory::Stretched("icon", close->transform(), {26, 26}, {26, 26})->gameObject(),
            "icon_close")
        ->preserveAspect = true;
}

void ShopPanelBuilder::BuildPreview(Transform& content, ShopController& shop) {
    RectTransform* window = Pinned("shopPreview", content, {0.5f, 1}, kPreviewSize,
                                   {0, -(kPreviewTop + kPreviewSize.y * 0.5f)});
    UiFactory::Fill(window->gameObject(), Color::Hex(0x9fdcf7));
    window->gameObject().AddComponent<engine::RectMask>();
    // The theme layers are portrait pictures of the whole level: the window shows the band
    // around their horizon.
    const Vec2 layer{kPreviewSize.x, kPreviewSize.x * 16.0f / 9.0f};
    auto themeLayer = [&](const std::string& name) {
        RectTransform* r = Pinned(name, window->transform(), {0.5f, 0.5f}, layer, {0, 330});
        return Picture(r->gameObject(), "bg_meadow_l1");
    };
    shop.shopBackgroundPanelUnder = themeLayer("shopBackgroundPanelUnder");
    shop.shopBackgroundPanelUpper = themeLayer("shopBackgroundPanelUpper");
    // themeLayer gives both layers the same starting sprite, so the upper one is switched to its
    // own picture here.
    shop.shopBackgroundPanelUpper->SetSprite("bg_meadow_l2");
    PictureChild("podium", window->transform(), "shop_podium", {0.5f, 0}, {560, 96}, {0, 70});
    // The podium's box covers 22 to 118 px from the window's bottom and the car's box starts at
    // 100, so the car overlaps the podium by 18 px and appears to stand on it.
    shop.carPreview =
        PictureChild("carPreview", window->transform(), "car_0", {0.5f, 0}, {462, 210}, {0, 205});
    Picture(UiFactory::Stretched("previewFrame", window->transform(), {-12, -12}, {-12, -12})
                ->gameObject(),
            "shop_preview_frame")
        ->type = engine::ImageType::Sliced;
}

void ShopPanelBuilder::BuildTabs(Transform& content, ShopController& shop) {
    struct Tab {
        const char* name;
        const char* icon;
        const char* label;
        // Points at the controller's own pointer, so the loop can store each finished button in
        // the right field.
        ButtonChangeState** field;
        float x;
    };
    const Tab tabs[] = {
        {"btnShopCar", "icon_tab_car", "Cars", &shop.btnShopCar, -330},
        {"btnShopSmoke", "icon_tab_smoke", "Trails", &shop.btnShopSmoke, 0},
        {"btnShopBackground", "icon_tab_bg", "Themes", &shop.btnShopBackground, 330}};
    for (const Tab& tab : tabs) {
        ButtonChangeState* look = TwoStateButton(tab.name, content, "shop_tab_on", "shop_tab_off",
                                                 {0.5f, 1}, {318, 128}, {tab.x, -kTabsCentre});
        PictureChild("icon", look->transform(), tab.icon, {0, 0.5f}, {84, 84}, {62, 4});
        BoldLabel("label", look->transform(), tab.label, 46, {108, 20}, {18, 16});
        *tab.field = look;
    }
}

void ShopPanelBuilder::BuildPages(Transform& content, ShopController& shop) {
    const ShopDatabase* db = shop.shopDatabase.get();
    // Takes a pointer to one of the catalogue's lists, so one lambda counts lists of different
    // types. Without a database it gives 0 and the page starts with no cards.
    auto count = [db](auto member) { return db ? static_cast<int>((db->*member).size()) : 0; };

    shop.carPanelController = Page<CarPanel>("shopCarPanel", content, "carButton", kSquareCard,
                                             false, false, count(&ShopDatabase::carDatas));
    shop.shopCarPanel = &shop.carPanelController->gameObject();
    // The page is also the object its cards are placed under, so both fields name the same object;
    // the other two tabs do likewise.
    shop.carListSpawn = shop.shopCarPanel;

    shop.smokePanelController =
        Page<SmokePanel>("shopSmokePanel", content, "smokeButton", kSquareCard, false, true,
                         count(&ShopDatabase::smokeDatas));
    shop.shopSmokePanel = &shop.smokePanelController->gameObject();
    shop.smokeListSpawn = shop.shopSmokePanel;

    shop.bgPanelController =
        Page<BGPanel>("shopBackgroundPanel", content, "bgButton", kPortraitCard, true, false,
                      count(&ShopDatabase::backgroundDatas));
    shop.shopBackgroundPanel = &shop.bgPanelController->gameObject();
    shop.bgListSpawn = shop.shopBackgroundPanel;

    // Trying a theme belongs to the themes page; it sits on the preview's corner.
    shop.adsTryBGButton = TwoStateButton("adsTryBGButton", shop.shopBackgroundPanel->transform(),
                                         "shop_btn_try", "btn_gray", {1, 1}, {300, 104},
                                         {-168, kPagesTop - kPreviewTop - kPreviewSize.y + 78});
    PictureChild("adsIcon", shop.adsTryBGButton->transform(), "icon_ads", {0, 0.5f}, {70, 50},
                 {50, 4});
    BoldLabel("label", shop.adsTryBGButton->transform(), "Try it", 42, {96, 18}, {18, 14});
    // The handler outlives this call, so it holds a Ref and tests it on each tap before using the
    // controller.
    shop.adsTryBGButton->AddEventOnClickButton([ref = engine::Ref<ShopController>(&shop)] {
        if (ref) ref->OnWathAdsTryBackground();
    });
}

void ShopPanelBuilder::BuildActions(Transform& content, ShopController& shop) {
    // The random buy: its price on the button.
    shop.purchaseButton = TwoStateButton("purchaseButton", content, "btn_green", "btn_gray",
                                         {0.5f, 0}, {480, 150}, {-258, kActionsCentre});
    Transform& buy = shop.purchaseButton->transform();
    PictureChild("icon", buy, "icon_random", {0, 0.5f}, {92, 92}, {70, 8});
    BoldLabel("label", buy, "Random", 44, {122, 64}, {30, 18});
    RectTransform* price = Pinned("price", buy, {0.5f, 0}, {200, 56}, {36, 44});
    PictureChild("coin", price->transform(), "coin", {0, 0.5f}, {46, 46}, {24, 0});
    // The price is read once, while building; a later change to defaultPrice does not reach this
    // label by itself.
    BoldLabel("txtPrice", price->transform(), std::to_string(shop.defaultPrice), 40, {50, 0},
              {0, 0});
    shop.purchaseButton->AddEventOnClickButton([ref = engine::Ref<ShopController>(&shop)] {
        if (ref) ref->OnRandomPurchaseItem();
    });

    // Coins for an advert, with its caption above.
    shop.adsCoinButton = TwoStateButton("adsCoinButton", content, "btn_blue", "btn_gray", {0.5f, 0},
                                        {480, 150}, {258, kActionsCentre});
    Transform& coins = shop.adsCoinButton->transform();
    PictureChild("adsIcon", coins, "icon_ads", {0, 0.5f}, {90, 64}, {72, 8});
    PictureChild("coin", coins, "coin", {1, 0.5f}, {72, 72}, {-70, 8});
    // The text is made from the controller's constant, so the amount shown follows any change to
    // it.
    BoldLabel("label", coins, "+" + std::to_string(ShopController::kAddCoinAmount), 58, {130, 24},
              {110, 16});
    // Its caption, a tag over the button's top edge.
    RectTransform* caption =
        Pinned("adsCoinTextButton", content, {0.5f, 0}, {250, 56}, {258, kActionsCentre + 76});
    // The tag is a separate button beside adsCoinButton, not a child of it, and therefore takes
    // presses itself. It covers 160 to 216 px from the sheet's bottom and the button 37 to 187, so
    // they overlap by 27 px.
    Picture(caption->gameObject(), "shop_price_tag", true);
    shop.adsCoinTextButton = caption->gameObject().AddComponent<Button>();
    BoldLabel("label", caption->transform(), "Free coins", 34, {18, 8}, {18, 8});
}
