/*
 * Puts the language popup and the settings panel together from small helpers for pinned boxes,
 * pictures, labels and buttons. Build makes the popup first, then the panel, whose objects it
 * stores in the SettingController's fields, then reads the link addresses and at the end attaches
 * translations to the finished texts. Both panels are assembled while inactive and switched on
 * once their fields are set, because their components look at those fields when they wake. Build
 * has to run before SettingController::Start, which binds only the buttons it finds in place.
 */
#include "data/SettingsPanelBuilder.h"
#include "engine/app/AssetDirectory.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/LanguageButtonGroup.h"
#include "data/LanguageChild.h"
#include "data/LanguageManager.h"
#include "data/SettingController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "shop/ButtonChangeState.h"
#include "tools/Debug.h"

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
// The dim behind a modal panel; it also takes every press that misses the panel.
constexpr Color kDim = Color::Hex(0x14102acc, true);

// Sprites of the two-state looks.
constexpr const char* kOnLook = "btn_green";
constexpr const char* kOffLook = "btn_gray";
constexpr const char* kChosenLanguageLook = "btn_green";
constexpr const char* kLanguageLook = "btn_gray";

// Each language's name in its own language, in LanguageName order; never translated.
constexpr const char* kLanguageCodes[] = {"EN", "PO", "HI", "SP"};
// Parallel to kLanguageCodes: entry i is the label of the button named by code i. Another language
// needs an entry in both arrays, a higher loop bound in LanguageButtons and one more position from
// each caller.
constexpr const char* kLanguageNames[] = {"English", "Português", "हिन्दी", "Español"};

engine::Sprite SpriteNamed(const std::string& name) {
    return engine::SpriteLibrary::Shared().Find(name);
}

RectTransform* Pinned(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
                      Vec2 position) {
    return engine::UiFactory::Pinned(name, parent, anchor, size, position);
}

UiImage* Picture(GameObject& go, const std::string& sprite, bool takesPresses = true) {
    return engine::UiFactory::Picture(go, sprite, takesPresses);
}

// Text on the panels shrinks to fit the longer translations.
Text* Label(const std::string& name, Transform& parent, const std::string& text, float size,
            Color color, Vec2 insetMin = {}, Vec2 insetMax = {}) {
    return engine::UiFactory::FittedLabel(name, parent, text, size, color, insetMin, insetMax);
}

// White lettering with the ink outline, for text on coloured art.
Text* BoldLabel(const std::string& name, Transform& parent, const std::string& text, float size,
                Vec2 insetMin = {}, Vec2 insetMax = {}) {
    Text* label = Label(name, parent, text, size, Color::White(), insetMin, insetMax);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = {2.0f, -2.0f};
    return label;
}

Button* Pill(const std::string& name, Transform& parent, const std::string& sprite,
             const std::string& text, float textSize, Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform* rect = Pinned(name, parent, anchor, size, position);
    Picture(rect->gameObject(), sprite);
    auto* button = rect->gameObject().AddComponent<Button>();
    // The side inset grows with the button, 6% of its width: 25.2 for the 420 wide "OK" button and
    // 22.5 for the 375 wide link buttons.
    const float side = size.x * 0.06f;
    BoldLabel("label", rect->transform(), text, textSize, {side, 22}, {side, 18});
    return button;
}

Button* RoundButton(const std::string& name, Transform& parent, const std::string& icon,
                    Vec2 anchor, float size, Vec2 position) {
    RectTransform* rect = Pinned(name, parent, anchor, {size, size}, position);
    Picture(rect->gameObject(), "btn_round");
    auto* button = rect->gameObject().AddComponent<Button>();
    RectTransform* iconRect = RectTransform::Create("icon", &rect->transform());
    // The icon is inset by a fifth of the button on each side. At size 130 that is 26 a side,
    // which leaves 78 for the icon. It takes no presses, so they go to the button beneath.
    iconRect->SetStretch({size * 0.2f, size * 0.2f}, {size * 0.2f, size * 0.2f});
    Picture(iconRect->gameObject(), icon, false)->preserveAspect = true;
    return button;
}

// A modal panel: the dim over the whole screen and the framed box in its middle.
RectTransform* ModalBox(GameObject& modal, const std::string& boxName, Vec2 boxSize,
                        const std::string& title) {
    RectTransform::Of(modal).SetStretch();
    modal.AddComponent<UiImage>()->color = kDim;
    RectTransform* box = Pinned(boxName, modal.transform(), {0.5f, 0.5f}, boxSize, {0, 0});
    Picture(box->gameObject(), "panel_bg")->type = engine::ImageType::Sliced;
    RectTransform* ribbon = Pinned("titleRibbon", box->transform(), {0.5f, 1}, {640, 160}, {0, 10});
    Picture(ribbon->gameObject(), "ribbon_title", false);
    // The ribbon's band, between its folded ends.
    BoldLabel("title", ribbon->transform(), title, 64, {100, 40}, {100, 22});
    return box;
}

// A switch of the settings: green with the "on" icon, grey with the "off" icon.
Button* Toggle(const std::string& name, Transform& box, const std::string& text,
               const std::string& iconOn, const std::string& iconOff, float fromTop) {
    RectTransform* rect = Pinned(name, box, {0.5f, 1}, {560, 150}, {0, fromTop});
    Picture(rect->gameObject(), kOnLook);
    auto* button = rect->gameObject().AddComponent<Button>();
    // Both icons are created at the same place on the button, and ButtonChangeState is given one
    // for each state so that they take turns. Neither is hidden here.
    auto icon = [&](const std::string& iconName, const std::string& sprite) {
        RectTransform* r = Pinned(iconName, rect->transform(), {0, 0.5f}, {104, 104}, {96, 6});
        Picture(r->gameObject(), sprite, false)->preserveAspect = true;
        return &r->gameObject();
    };
    GameObject* on = icon("iconOn", iconOn);
    GameObject* off = icon("iconOff", iconOff);
    BoldLabel("label", rect->transform(), text, 60, {170, 22}, {40, 18});
    // Only the two looks are filled in. Which one shows is decided later, when
    // SettingController::RefreshToggleLooks passes the saved setting to ChangeState.
    auto* look = rect->gameObject().AddComponent<ButtonChangeState>();
    look->onSprite = SpriteNamed(kOnLook);
    look->offSprite = SpriteNamed(kOffLook);
    look->onShowGO = {on};
    look->offShowGO = {off};
    return button;
}

// One button per language, children of `group` in LanguageName order. `cell` is a button's
// size and `positions` its place in the group.
void LanguageButtons(Transform& group, Vec2 cell, const Vec2 (&positions)[4]) {
    // No listener and no chosen look is set here. Both callers hand the group to a component that
    // also receives the chosen and normal sprites: the manager for the popup, a
    // LanguageButtonGroup for the settings panel.
    for (int i = 0; i < 4; ++i) {
        RectTransform* rect = Pinned(kLanguageCodes[i], group, {0.5f, 0.5f}, cell, positions[i]);
        Picture(rect->gameObject(), kLanguageLook);
        rect->gameObject().AddComponent<Button>();
        Label("label", rect->transform(), kLanguageNames[i], 54, Color::Black(), {30, 20},
              {30, 16});
    }
}

// The environment variable wins when it is set and not empty; otherwise the engine's own asset
// directory is used. An empty value counts as unset, so it cannot turn the links path into one
// that starts at the root.
std::string AssetDirectory() {
    const char* fromEnv = std::getenv("PLUMORA_ASSET_DIR");
    return fromEnv && *fromEnv ? fromEnv : engine::AssetDirectory();
}

}  // namespace

std::string SettingsPanelBuilder::DefaultLinksFile() {
    return AssetDirectory() + "/settings/links.json";
}

Kestrin::LanguageManager* SettingsPanelBuilder::Build(Transform& canvas,
                                                      Rampline::SettingController& settings,
                                                      const std::string& linksFile) {
    // The popup comes first so that the language manager already exists when the settings panel
    // adds its LanguageButtonGroup.
    GameObject* popup = BuildLanguagePopup(canvas);
    BuildSettingsPanel(canvas, settings);
    ReadLinks(linksFile, settings);
    // The settings panel was added to the canvas after the popup and would be drawn over it;
    // moving the popup to the end of the siblings puts it back on top.
    popup->transform().SetAsLastSibling();
    auto* manager = popup->GetComponent<Kestrin::LanguageManager>();
    // Runs last because it looks through the texts that exist at this moment. A text added to the
    // canvas afterwards gets no LanguageChild from this call.
    LocaliseTexts(canvas, *manager);
    return manager;
}

GameObject* SettingsPanelBuilder::BuildLanguagePopup(Transform& canvas) {
    RectTransform* popupRect = RectTransform::Create("languagePopup", &canvas);
    GameObject& popup = popupRect->gameObject();
    // Inactive while it is put together: the manager collects its buttons when it wakes.
    popup.SetActive(false);
    RectTransform* box = ModalBox(popup, "popupBox", {900, 1120}, "Language");
    Label("message", box->transform(), "Choose your language", 56, kInk, {70, 0}, {70, 0})
        ->rectTransform()
        .SetPinned({0.5f, 1}, {760, 100}, {0, -210});

    RectTransform* group =
        Pinned("_languageBtnManager", box->transform(), {0.5f, 1}, {560, 560}, {0, -560});
    // Four buttons 124 high stand 142 apart, which leaves gaps of 18. The outer ones reach 213 +
    // 62 = 275 from the centre, just inside the half height of 280.
    LanguageButtons(group->transform(), {520, 124}, {{0, 213}, {0, 71}, {0, -71}, {0, -213}});

    Button* confirm = Pill("buttonClosePopUp", box->transform(), "btn_blue", "OK", 64, {0.5f, 0},
                           {420, 140}, {0, 140});

    auto* manager = popup.AddComponent<Kestrin::LanguageManager>();
    // The button group and both sprites must be in place before SetActive(true) below, since that
    // is when the manager wakes and collects its buttons.
    manager->_languageBtnManager = &group->gameObject();
    manager->_selectedLan = SpriteNamed(kChosenLanguageLook);
    manager->_normalLan = SpriteNamed(kLanguageLook);
    // The listener holds a reference that is tested on each press, so a press after the manager is
    // gone does nothing.
    confirm->onClick.AddListener([manager = engine::Ref<Kestrin::LanguageManager>(manager)] {
        if (manager) manager->ClosePopUp();
    });
    popup.SetActive(true);
    return &popup;
}

void SettingsPanelBuilder::BuildSettingsPanel(Transform& canvas,
                                              Rampline::SettingController& settings) {
    RectTransform* panelRect = RectTransform::Create("canvasSetting", &canvas);
    GameObject& panel = panelRect->gameObject();
    // Kept inactive until the end of this method, so that the LanguageButtonGroup does not wake
    // before its two sprites are assigned.
    panel.SetActive(false);
    RectTransform* box = ModalBox(panel, "panelSetting", {900, 1120}, "Settings");

    settings.canvasSetting = &panel;
    settings.panelSetting = &box->transform();
    settings.buttonClose =
        RoundButton("buttonClose", box->transform(), "icon_close", {1, 1}, 130, {-10, -10});
    settings.buttonSound =
        Toggle("buttonSound", box->transform(), "Sound", "icon_sound_on", "icon_sound_off", -240);
    // The toggles are 150 high and their offsets differ by 165, so a gap of 15 stays between them.
    settings.buttonVibration = Toggle("buttonVibration", box->transform(), "Vibration",
                                      "icon_vibrate_on", "icon_vibrate_off", -405);

    Label("languageTitle", box->transform(), "Language", 54, kInk)
        ->rectTransform()
        .SetPinned({0.5f, 1}, {760, 80}, {0, -540});
    RectTransform* row =
        Pinned("languageButtons", box->transform(), {0.5f, 1}, {780, 270}, {0, -705});
    // Two columns of 375 centred at -195 and 195 span -382.5 to 382.5 with a gap of 15, inside the
    // row's 780. The two link buttons below use the same width and offsets, so they line up with
    // these columns; keep them in step.
    LanguageButtons(row->transform(), {375, 120}, {{-195, 70}, {195, 70}, {-195, -70}, {195, -70}});
    auto* group = row->gameObject().AddComponent<LanguageButtonGroup>();
    group->_selectedLan = SpriteNamed(kChosenLanguageLook);
    group->_normalLan = SpriteNamed(kLanguageLook);

    settings.buttonPrivacy = Pill("buttonPrivacy", box->transform(), "btn_blue", "Privacy Policy",
                                  44, {0.5f, 0}, {375, 110}, {-195, 150});
    settings.buttonTerms = Pill("buttonTerms", box->transform(), "btn_blue", "Terms of Use", 44,
                                {0.5f, 0}, {375, 110}, {195, 150});
    // Shown so that the row and the texts wake with their fields in place; the controller
    // hides the panel on its first frame.
    panel.SetActive(true);
}

void SettingsPanelBuilder::ReadLinks(const std::string& linksFile,
                                     Rampline::SettingController& settings) {
    std::ifstream in(linksFile);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off by the last argument, malformed text gives a discarded value
    // instead of throwing. A file that cannot be opened leaves the text empty, which ends in the
    // same error branch.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        Debug::LogError(linksFile +
                        ": cannot be read as one JSON object; the privacy and terms "
                        "buttons open nothing");
        return;
    }
    auto read = [&](const char* field, std::string& into) {
        auto value = doc.find(field);
        // A missing field and one that is not a string both become an empty address, which then
        // fails the scheme test below and is logged like any other bad value.
        std::string address =
            value != doc.end() && value->is_string() ? value->get<std::string>() : std::string();
        if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
            Debug::LogError(linksFile + ": " + field + ": must be an http or https address");
            // Leaves only this field unset; the other one is still read.
            return;
        }
        into = address;
    };
    read("PrivacyURL", settings.PrivacyURL);
    read("TermsURL", settings.TermsURL);
}

int SettingsPanelBuilder::LocaliseTexts(Transform& root, const Kestrin::LanguageManager& manager) {
    int added = 0;
    for (Text* text : root.gameObject().GetComponentsInChildren<Text>(true)) {
        if (text->gameObject().GetComponent<LanguageChild>()) continue;
        // The whole text must equal a key, including case and punctuation; a text that merely
        // contains one is passed over.
        if (!manager.languageDict().contains(text->text)) continue;
        // The text on show is still the untranslated key, so it is handed over as the key. Running
        // this again over the same texts adds nothing and returns 0, since they now have a
        // LanguageChild.
        text->gameObject().AddComponent<LanguageChild>(text->text, text);
        ++added;
    }
    return added;
}
