/*
 * Builds the kit's launch scene in code, with its managers, its screens and the links between
 * them. Build creates the root object inactive, hangs the child libraries under it, and has
 * ReadSettings copy the advert units from a JSON file into the two advert components. The screen
 * builders then make the canvas content and store pointers to it in the root and the loading
 * manager. The root is switched on last, so the components under it start with their settings and
 * links in place.
 */
#include "kit/KitSceneBuilder.h"
#include "engine/app/AssetDirectory.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "ads/UMPManager.h"
#include "data/LanguageChild.h"
#include "data/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "kit/AdManager.h"
#include "kit/Advertisements.h"
#include "kit/AppMainThread.h"
#include "kit/FireBaseManager.h"
#include "kit/Kestrin3rdLib.h"
#include "kit/LoadingManager.h"
#include "kit/LoadingScreen.h"
#include "kit/MasterLib.h"
#include "kit/Observer.h"
#include "tools/Debug.h"
#include "tools/NotiManagerView.h"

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

constexpr Color kInk = Color::Hex(0x2b2340);
constexpr Color kDim = Color::Hex(0x14102acc, true);
constexpr Color kNotice = Color::Hex(0xd64541);

// The key is both the first text of the label and the name its translation is looked up by, so
// changing the wording here also changes the key that the translations need.
Text* BoldLabel(const std::string& name, Transform& parent, const std::string& key, float size,
                Vec2 insetMin = {}, Vec2 insetMax = {}) {
    Text* label =
        UiFactory::FittedLabel(name, parent, key, size, Color::White(), insetMin, insetMax);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = {2.0f, -2.0f};
    LanguageChild::Show(label, key);
    return label;
}

Button* Pill(const std::string& name, Transform& parent, const std::string& sprite,
             const std::string& key, Vec2 size, Vec2 position) {
    Button* button = UiFactory::SpriteButton(name, parent, sprite, {0.5f, 0}, size, position);
    // The side insets grow with the button, 6 percent of its width each: a width of 560 gives
    // 33.6. The vertical insets of 22 and 18 stay fixed whatever the height.
    BoldLabel("label", button->transform(), key, 58, {size.x * 0.06f, 22}, {size.x * 0.06f, 18});
    return button;
}

// The launch screen: the sky, the logo, the loading bar with its percentage and, below it, the
// thin bar of the wait for the opening advert.
GameObject* BuildLaunchScreen(Transform& canvas, Kestrin::LoadingManager& loading) {
    RectTransform* screen = UiFactory::Stretched("LoadingScreen", canvas);
    UiFactory::Picture(screen->gameObject(), "bg_sunset_l1", true);
    RectTransform* logo = UiFactory::Pinned("logo", screen->transform(), {0.5f, 0.62f}, {820, 520});
    UiFactory::Picture(logo->gameObject(), "logo", false)->preserveAspect = true;

    RectTransform* popup =
        UiFactory::Pinned("_loadingPopUp", screen->transform(), {0.5f, 0.0f}, {860, 260}, {0, 300});
    BoldLabel("loadingTitle", popup->transform(), "Loading...", 60)
        ->rectTransform()
        .SetPinned({0.5f, 1}, {860, 90});
    RectTransform* barRect =
        UiFactory::Pinned("_loading", popup->transform(), {0.5f, 0.5f}, {800, 64}, {0, -10});
    UiFactory::Picture(barRect->gameObject(), "progress_bar_bg", false);
    // The slider serves as a display only, so it takes no input. Its range of 0 to 100 lets the
    // value be the percentage itself, in line with the starting text "0.0%".
    auto* bar = barRect->gameObject().AddComponent<engine::Slider>();
    bar->interactable = false;
    bar->minValue = 0.0f;
    bar->maxValue = 100.0f;
    RectTransform* fill = UiFactory::Stretched("fill", barRect->transform(), {6, 6}, {6, 6});
    UiFactory::Picture(fill->gameObject(), "progress_bar_fill", false);
    bar->fillRect = fill;
    Text* percent = BoldLabel("_loadingText", popup->transform(), "", 48);
    percent->rectTransform().SetPinned({0.5f, 0}, {400, 70});
    percent->text = "0.0%";

    loading._loadingPopUp = &popup->gameObject();
    loading._loading = bar;
    loading._loadingText = percent;

    RectTransform* track =
        UiFactory::Pinned("loadingbar", screen->transform(), {0.5f, 0.0f}, {800, 18}, {0, 80});
    UiFactory::Fill(track->gameObject(), Color::Hex(0xffffff55, true))->raycastTarget = false;
    // A scrollbar is used as a progress bar here: it takes no input, and its size and value of 0
    // make it start empty. LoadingScreen gets it through loadingbar.
    auto* scroll = track->gameObject().AddComponent<engine::Scrollbar>();
    scroll->interactable = false;
    RectTransform* area = RectTransform::Create("slidingArea", &track->transform());
    area->SetStretch();
    RectTransform* handle = RectTransform::Create("handle", &area->transform());
    handle->SetSizeDelta({});
    UiFactory::Fill(handle->gameObject(), Color::White())->raycastTarget = false;
    scroll->handleRect = handle;
    scroll->SetValue(0.0f);
    scroll->SetSize(0.0f);

    auto* launch = screen->gameObject().AddComponent<LoadingScreen>();
    launch->loadingbar = scroll;
    return &screen->gameObject();
}

void BuildForceUpdatePrompt(Transform& canvas, Kestrin::Kestrin3rdLib& root) {
    RectTransform* modal = UiFactory::Stretched("_popupForceUpdate", canvas);
    UiFactory::Fill(modal->gameObject(), kDim);
    // The dimmed background is itself a button, so a tap on it can close the prompt just as
    // "Later" does.
    auto* backdrop = modal->gameObject().AddComponent<Button>();
    RectTransform* box =
        UiFactory::Pinned("popupBox", modal->transform(), {0.5f, 0.5f}, {900, 900});
    UiFactory::Picture(box->gameObject(), "panel_bg", true)->type = engine::ImageType::Sliced;
    RectTransform* ribbon =
        UiFactory::Pinned("titleRibbon", box->transform(), {0.5f, 1}, {640, 160}, {0, 10});
    UiFactory::Picture(ribbon->gameObject(), "ribbon_title", false);
    BoldLabel("title", ribbon->transform(), "New version", 60, {100, 40}, {100, 22});
    // Made without BoldLabel, as this text is dark and has no outline. The translation therefore
    // has to be attached by hand below, with the same wording as its key.
    Text* message = UiFactory::FittedLabel(
        "message", box->transform(),
        "A new version of Plumora is ready. Update now to keep playing!", 52, kInk);
    message->rectTransform().SetPinned({0.5f, 1}, {760, 300}, {0, -330});
    LanguageChild::Show(message, "A new version of Plumora is ready. Update now to keep playing!");
    Button* update =
        Pill("buttonUpdate", box->transform(), "btn_green", "Update", {560, 150}, {0, 300});
    Button* later =
        Pill("_forceUpdateNo", box->transform(), "btn_gray", "Later", {560, 150}, {0, 120});

    // The buttons hang under the canvas and not under the root, so they may outlive it; the Ref
    // turns a late tap into nothing.
    engine::Ref<Kestrin::Kestrin3rdLib> owner(&root);
    update->onClick.AddListener([owner] {
        if (owner) owner->GotoMarket();
    });
    GameObject* prompt = &modal->gameObject();
    // Both buttons share this handler, which only hides the prompt. When the remote value forces
    // the update, ApplyForceUpdate adds a second listener to the same two buttons, and a tap then
    // also quits the game.
    auto close = [prompt = engine::Ref<GameObject>(prompt)] {
        if (prompt) prompt->SetActive(false);
    };
    later->onClick.AddListener(close);
    backdrop->onClick.AddListener(close);
    root._popupForceUpdate = prompt;
    root._forceUpdateNo = later;
    root._forceUpdateBlackPanel = backdrop;
    prompt->SetActive(false);
}

void BuildNoInternetNotice(Transform& canvas, Kestrin::Kestrin3rdLib& root) {
    RectTransform* notice =
        UiFactory::Pinned("_noInternetDebug", canvas, {0.5f, 1}, {900, 110}, {0, -90});
    UiFactory::Fill(notice->gameObject(), kNotice)->raycastTarget = false;
    BoldLabel("label", notice->transform(), "No internet connection", 48, {30, 10}, {30, 10});
    root._noInternetDebug = &notice->gameObject();
    // Starts hidden; the root's Update shows it on the first frame that finds the device offline
    // and hides it again afterwards.
    notice->gameObject().SetActive(false);
}

template <class T>
T* Library(const std::string& name, Transform& parent) {
    return GameObject::Create(name, &parent)->AddComponent<T>();
}

// Writes out only when the field is there, is a string and matches the form as a whole; otherwise
// out keeps what it held and the reason is logged. The string test comes first because
// get<std::string> throws on other JSON types.
bool ReadText(const nlohmann::json& doc, const std::string& file, const char* field,
              const std::regex& form, std::string& out) {
    auto it = doc.find(field);
    if (it == doc.end()) {
        Debug::LogError(file + ": field \"" + field + "\" is missing; its adverts are not loaded");
        return false;
    }
    if (!it->is_string() || !std::regex_match(it->get<std::string>(), form)) {
        Debug::LogError(file + ": field \"" + field +
                        "\" is not of the expected form; its adverts are not loaded");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::string KitSceneBuilder::DefaultSettingsFile() {
    return engine::AssetDirectory() + "/kit/kit_settings.json";
}

void KitSceneBuilder::ReadSettings(const std::string& settingsFile, Kestrin::AdManager& ads,
                                   Advertisements& direct) {
    std::ifstream in(settingsFile);
    if (!in) {
        Debug::LogError(settingsFile +
                        ": the kit's settings are missing; the kit loads no adverts");
        return;
    }
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object either, so one test covers broken JSON and a valid file with, say, a list at the
    // top. The advert fields then stay untouched.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        Debug::LogError(settingsFile + ": not a JSON object; the kit loads no adverts");
        return;
    }
    // The patterns are compiled once, on the first call. A unit is exactly 16 lower-case hex
    // digits, so "0123456789abcdef" passes and the same text in capitals does not.
    static const std::regex key("[A-Za-z0-9_]{86}");
    static const std::regex unit("[0-9a-f]{16}");
    static const std::regex networkUnit("[A-Za-z0-9_./-]{1,128}");
    // The results are ignored on purpose of independence: one bad field is logged and left as it
    // was, and the fields after it are still read.
    ReadText(doc, settingsFile, "MaxSdkKey", key, ads._MaxSdkKey);
    ReadText(doc, settingsFile, "BannerAdUnitID", unit, ads._BannerAdUnitID);
    ReadText(doc, settingsFile, "MrecAdUnitID", unit, ads._MrecAdUnitID);
    ReadText(doc, settingsFile, "InterstitialAdUnitID", unit, ads._InterstitialAdUnitID);
    ReadText(doc, settingsFile, "RewardedAdUnitID", unit, ads._RewardedAdUnitID);
    ReadText(doc, settingsFile, "TestBannerUnit", networkUnit, direct.testBannerUnit);
    ReadText(doc, settingsFile, "ProductionBannerUnit", networkUnit, direct.productionBannerUnit);
    ReadText(doc, settingsFile, "AppOpenUnit", networkUnit, direct.adUnitAppOpen);
    // Emptied before the list is checked, so a missing or malformed list leaves no units instead
    // of earlier ones.
    ads._OpenAdUnitIDs.clear();
    auto open = doc.find("OpenAdUnitIDs");
    if (open == doc.end() || !open->is_array()) {
        Debug::LogError(settingsFile +
                        ": field \"OpenAdUnitIDs\" must be a list of units; no app-open adverts");
        return;
    }
    for (size_t i = 0; i < open->size(); ++i) {
        const nlohmann::json& entry = (*open)[i];
        if (!entry.is_string() || !std::regex_match(entry.get<std::string>(), unit)) {
            // The index logged is the place in the file, not in the result: if the second of three
            // entries is bad, the log names [1] and the result holds the first and the third, in
            // file order.
            Debug::LogError(settingsFile + ": field \"OpenAdUnitIDs[" + std::to_string(i) +
                            "]\" is not a unit; it is left out");
            continue;
        }
        ads._OpenAdUnitIDs.push_back(entry.get<std::string>());
    }
}

void KitSceneBuilder::RegisterScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(kSceneIndex, kSceneName, [] { Build(); });
}

void KitSceneBuilder::Build(const std::string& settingsFile) {
    GameObject::Create("Main Camera")->AddComponent<engine::Camera2D>();
    // The translations of the kit's texts; the kit has no language popup of its own.
    GameObject::Create("LanguageManager")->AddComponent<Kestrin::LanguageManager>();
    // Needed for the analytics start as well: the answers that FireBaseManager gets wait in this
    // component's queue until its Update runs them.
    GameObject::Create("AppMainThread")->AddComponent<Kestrin::AppMainThread>();
    GameObject::Create("Observer")->AddComponent<Kestrin::Observer>();
    GameObject::Create("UMPManager")->AddComponent<UMPManager>();

    // The child libraries first: the starter finds them when it wakes.
    GameObject* rootObject = GameObject::Create("Kestrin3rdLib");
    // Kept inactive while it is filled, so that nothing under it starts before the settings, the
    // child list and the screen links are set. Switching it on earlier would let the starter run
    // on a half-built tree.
    rootObject->SetActive(false);
    auto* root = rootObject->AddComponent<Kestrin::Kestrin3rdLib>();
    auto* analytics = Library<Kestrin::FireBaseManager>("FireBaseManager", rootObject->transform());
    auto* ads = Library<Kestrin::AdManager>("AdManager", rootObject->transform());
    // This object stands outside the inactive root, so it wakes as soon as the component is added,
    // before ReadSettings has filled its units.
    auto* direct = GameObject::Create("Advertisements")->AddComponent<Advertisements>();
    ReadSettings(settingsFile, *ads, *direct);
    // Awake chose the banner unit before the settings were read.
    direct->adUnitBannerCollapsive =
        direct->is_test ? direct->testBannerUnit : direct->productionBannerUnit;
    root->_childLibs = {&analytics->gameObject(), &ads->gameObject()};
    // The flag alone reveals nothing: the root watches for the developer gesture only when
    // _notiDebug is set too, which happens further down.
    root->_isShowDebug = true;
    auto* starter = Library<Kestrin::MasterLib>("MasterLib", rootObject->transform());
    // The analytics manager is ready before the ad manager starts reporting through it.
    starter->_isInitByOrder = true;
    root->_masterLib = starter;

    engine::Canvas* canvas = engine::Canvas::Create("Canvas", 0);
    auto* loading = GameObject::Create("LoadingManager")->AddComponent<Kestrin::LoadingManager>();
    loading->_numberCondition = 2;
    loading->_maxTimeLoading = 6.0f;
    BuildLaunchScreen(canvas->transform(), *loading);
    BuildNoInternetNotice(canvas->transform(), *root);
    BuildForceUpdatePrompt(canvas->transform(), *root);

    NotiManagerView* log = NotiManagerView::Create(canvas->transform());
    root->_notiDebug = &log->gameObject();
    log->gameObject().SetActive(false);
    rootObject->SetActive(true);
}
