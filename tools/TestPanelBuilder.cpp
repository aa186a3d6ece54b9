/*
 * Builds the developer tools inside the game's test panel, or nothing when the run does not offer
 * them or the game has no panel. Build creates the controller first, then makes each widget and
 * stores its pointer in a controller field. Those pointers are the link between the two classes:
 * no click action is attached here, since the controller's Start does that. Pill and Field give
 * the buttons and the number fields their common look.
 */
#include "tools/TestPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "tools/TestPanelController.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;

namespace {

constexpr Color kInk = Color::Hex(0x2b2340);
// The second argument makes the last byte alpha: d9 is 217 of 255, about 85 per cent opaque.
constexpr Color kDim = Color::Hex(0x14102ad9, true);
constexpr Color kFieldBack = Color::Hex(0xffffff);
constexpr Color kHint = Color::Hex(0x8d95aa);

engine::Button* Pill(const std::string& name, Transform& parent, const std::string& sprite,
                     const std::string& text, Vec2 size, Vec2 position) {
    engine::Button* button =
        UiFactory::SpriteButton(name, parent, sprite, {0.5f, 1}, size, position);
    engine::Text* label = UiFactory::FittedLabel("label", button->transform(), text, 52,
                                                 Color::White(), {30, 24}, {30, 20});
    label->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
    return button;
}

engine::InputField* Field(const std::string& name, Transform& parent, const std::string& hint,
                          Vec2 position) {
    RectTransform* box = UiFactory::Pinned(name, parent, {0.5f, 1}, {340, 120}, position);
    UiFactory::Fill(box->gameObject(), kFieldBack);
    auto* field = box->gameObject().AddComponent<engine::InputField>();
    field->textComponent =
        UiFactory::Label("Text", box->transform(), "", 56, kInk, {20, 10}, {20, 10});
    field->placeholder =
        UiFactory::Label("Placeholder", box->transform(), hint, 48, kHint, {20, 10}, {20, 10});
    // Nine characters keep typed digits within int32_t: at most 999,999,999, below its limit of
    // 2,147,483,647. The controller still parses the text, so an empty field is refused there.
    field->contentType = engine::InputContentType::IntegerNumber;
    field->characterLimit = 9;
    return field;
}

}  // namespace

void TestPanelBuilder::Build(Transform& canvas, GameController& game) {
    if (!TestPanelController::Available() || !game.testPanel) return;
    auto* tools = GameObject::Create("testPanelController", &game.transform())
                      ->AddComponent<TestPanelController>();
    tools->Panel = game.testPanel;

    // Over the level title, drawn as nothing: only its taps count. Narrower than the title, so
    // that it never lies over the restart or shop buttons beside it.
    RectTransform* opener =
        UiFactory::Pinned("openPanelButton", canvas, {0.5f, 1}, {300, 110}, {0, -130});
    UiFactory::Fill(opener->gameObject(), Color::Hex(0xffffff00, true));
    tools->openPanelButton = opener->gameObject().AddComponent<engine::Button>();

    Transform& panel = game.testPanel->transform();
    UiFactory::Fill(*game.testPanel, kDim);
    RectTransform* box = UiFactory::Pinned("box", panel, {0.5f, 0.5f}, {900, 1100});
    UiFactory::Picture(box->gameObject(), "panel_bg", true)->type = engine::ImageType::Sliced;
    Transform& b = box->transform();
    UiFactory::FittedLabel(
        "title", UiFactory::Pinned("titleRect", b, {0.5f, 1}, {760, 110}, {0, -60})->transform(),
        "Developer tools", 64, kInk);

    // Positions count down from the top edge of the box. The button is 10 taller than its field
    // and starts 5 higher, so both centre on one line: 220 + 60 = 215 + 65 = 280. The coin row
    // repeats this 180 lower, so move a field and its button together.
    tools->levelField = Field("levelField", b, "Level", {-200, -220});
    tools->GoLevelButton =
        Pill("GoLevelButton", b, "btn_green", "Go to level", {380, 130}, {190, -215});
    tools->coinField = Field("coinField", b, "Coins", {-200, -400});
    tools->SetCoinButton =
        Pill("SetCoinButton", b, "btn_blue", "Set coins", {380, 130}, {190, -395});
    tools->ResetShopButton =
        Pill("ResetShopButton", b, "btn_red", "Reset shop", {560, 140}, {0, -600});
    tools->closePanelButton =
        Pill("closePanelButton", b, "btn_gray", "Close", {560, 140}, {0, -800});
}
