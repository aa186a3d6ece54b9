/*
 * Assembles the game scene step by step around one GameController, which is the shared state: each
 * build step takes it by reference and stores what it creates in its fields. ReadConfig runs first
 * because BuildWorld picks sprites from the records it loads. BuildControllers must precede both
 * the line settings and BuildCanvas, which write into or dereference those controllers. An
 * unreadable config is logged and replaced by an empty object, so the build still runs to its end.
 * Small helpers make panels, labels and buttons with default placement, which BuildCanvas then
 * adjusts.
 */
#include "game/GameSceneBuilder.h"
#include "engine/app/AssetDirectory.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/AdsMediationController.h"
#include "ads/impl/AdsController.h"
#include "data/SettingController.h"
#include "data/SettingsPanelBuilder.h"
#include "endgame/ConfirmPopupController.h"
#include "endgame/EndgameController.h"
#include "endgame/EndgamePanelBuilder.h"
#include "engine/assets/DataPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileSet.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "game/LineDrawController.h"
#include "services/ServicesBuilder.h"
#include "shop/ButtonChangeState.h"
#include "shop/ButtonFX.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "shop/ShopPanelBuilder.h"
#include "startup/FakeLoadScene.h"
#include "startup/LoadingScreenBuilder.h"
#include "startup/SDKInitializer.h"
#include "startup/ZarvoGameSDK.h"
#include "tools/TestPanelBuilder.h"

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

// World units, unlike the canvas sizes further down, which are in pixels.
constexpr float kViewWidth = 10.8f;
// Half of this places the confetti: the outer bursts sit at y = 9.6 and the middle one at 10.1.
constexpr float kViewHeight = 19.2f;
// The art's outline colour, used for text outlines too.
constexpr Color kInk = Color::Hex(0x2b2340);

// The layers share sorting layer -10, so only the order argument decides which one covers another;
// two layers given the same order would have no defined winner here.
engine::SpriteRenderer* BackgroundLayer(const std::string& name, Transform& parent,
                                        const std::string& sprite, int order) {
    GameObject* go = GameObject::Create(name, &parent);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->drawMode = engine::SpriteDrawMode::Simple;
    renderer->sortingLayer = -10;
    renderer->sortingOrder = order;
    return renderer;
}

}  // namespace

// Hands the scene manager one build function per scene. The lambdas capture nothing, so they can
// safely outlive this call.
void GameSceneBuilder::RegisterScenes(engine::SceneManager& scenes) {
    scenes.RegisterScene(kFirstSceneIndex, "Start", [] {
        // The index is assigned after AddComponent returns, so the component's constructor cannot
        // rely on it.
        GameObject::Create("FakeLoadScene")->AddComponent<FakeLoadScene>()->gameSceneIndex =
            kGameSceneIndex;
    });
    scenes.RegisterScene(kGameSceneIndex, "Game", [] {
        Build(engine::AssetDirectory() + "/scenes/game.json");
        // Comes after Build, so the game's controllers and canvas already exist when the loading
        // screen is made.
        LoadingScreenBuilder::Build();
    });
}

// The call order here is a dependency chain, not a matter of taste; check what a step reads from
// the controller before moving it.
GameController* GameSceneBuilder::Build(const std::string& configPath) {
    GameObject* root = GameObject::Create("GameController");
    auto* game = root->AddComponent<GameController>();
    // The result is an object even when the file fails, so the lookup of "line" below needs no
    // further check of its type.
    nlohmann::json config = ReadConfig(*game, configPath);
    BuildWorld(*game);
    BuildControllers(*game);
    // Waits until BuildControllers has set drawController, which is dereferenced here. Without a
    // "line" entry the controller keeps its own settings and nothing is logged.
    if (config.contains("line"))
        ReadLineSettings(*game->drawController, config["line"], configPath);
    // Last, since it dereferences the shop, endgame, settings and popup controllers.
    BuildCanvas(*game);
    return game;
}

// Copies the scene-wide values straight into the controller and returns the whole document, so
// that Build can pass on the "line" part once its target exists.
nlohmann::json GameSceneBuilder::ReadConfig(GameController& game, const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns off parse exceptions; broken text gives a discarded value, which
    // the next check catches.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    // Three failures meet here: a file that did not open, text that is not JSON, and valid JSON of
    // another shape, such as a top-level [1, 2].
    if (!in || doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(path + ": cannot be read as JSON; the scene uses its built-in look");
        return nlohmann::json::object();
    }
    // An absent or non-numeric value leaves the controller's default in place.
    if (doc.contains("confettiTotalFireTime") && doc["confettiTotalFireTime"].is_number()) {
        game.confettiTotalFireTime = doc["confettiTotalFireTime"].get<float>();
    }
    if (doc.contains("backgroundPair") && doc["backgroundPair"].is_array()) {
        // Counts rejected entries too, so the index in an error is the entry's position in the
        // file, not in the loaded list.
        size_t i = 0;
        for (const auto& entry : doc["backgroundPair"]) {
            Background b;
            // The object test must come first, because value() throws on anything else. A missing
            // level reads as null and fails the integer test, and so does 5.0, which JSON parsing
            // stores as a float.
            if (!entry.is_object() ||
                !entry.value("levelMin", nlohmann::json()).is_number_integer() ||
                !entry.value("levelMax", nlohmann::json()).is_number_integer()) {
                engine::Log::Error(path + ": backgroundPair[" + std::to_string(i) +
                                   "]: needs whole numbers levelMin and levelMax");
                ++i;
                // A bad record drops out alone; the ones after it are still read.
                continue;
            }
            b.levelMin = entry["levelMin"].get<int>();
            b.levelMax = entry["levelMax"].get<int>();
            // Sprite names are optional, unlike the two levels: a record without them is still
            // added.
            b.backgroundL1 = entry.value("backgroundL1", "");
            b.backgroundL2 = entry.value("backgroundL2", "");
            // File order is kept, and it matters: BuildWorld shows the first accepted record at
            // start.
            game.backgroundPair.push_back(b);
            ++i;
        }
    }
    if (doc.contains("tileSetMaps") && doc["tileSetMaps"].is_array()) {
        for (const auto& name : doc["tileSetMaps"]) {
            // A non-string entry becomes null here instead of making get throw, so it ends in the
            // same error as an unknown name.
            auto set =
                name.is_string() ? engine::TileSet::Ground(name.get<std::string>()) : nullptr;
            if (set) {
                game.tileSetMaps.push_back(set);
            } else {
                // dump() prints an entry of whatever type, where reading it as a string would
                // throw for a number or an object.
                engine::Log::Error(path + ": tileSetMaps: " + name.dump() + " is no tile set");
            }
        }
    }
    return doc;
}

// Fields are handled independently: a refused one does not stop the next, and an absent one is
// skipped without an error. Only settings that are no object end the call early.
void GameSceneBuilder::ReadLineSettings(LineDrawController& line, const nlohmann::json& settings,
                                        const std::string& path) {
    // Prefixes the file and field, giving for example "<path>: line.lineWidth: ...". It holds path
    // by reference, which is fine as it never leaves this call.
    auto bad = [&path](const std::string& field, const std::string& problem) {
        engine::Log::Error(path + ": line." + field + ": " + problem);
    };
    // contains() is simply false on a non-object, so without this test a wrong "line" value would
    // be ignored with no message.
    if (!settings.is_object()) {
        engine::Log::Error(path + ": line: must be an object; the built-in line settings apply");
        return;
    }
    // The contains test is required, not just tidy: settings is const, and indexing a const JSON
    // object by a missing key is undefined.
    if (settings.contains("linePrefab")) {
        const auto& value = settings["linePrefab"];
        // Load gets the full path and also the bare name as written in the config.
        auto prefab = value.is_string()
                          ? engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" +
                                                         value.get<std::string>(),
                                                     value.get<std::string>())
                          : nullptr;
        // Assigned only on success, so a failed load leaves the template the controller already
        // had.
        if (prefab) {
            line.linePrefab = prefab;
        } else {
            bad("linePrefab", value.dump() + " names no line template; the shipped one is used");
        }
    }
    // Sizes must be positive: a zero width is an invisible line with no body, and a zero
    // spacing takes a point every frame however still the finger.
    auto size = [&](const char* field, float& out) {
        if (!settings.contains(field)) return;
        const auto& value = settings[field];
        // Both bounds are exclusive: 0.2 and 99.5 pass, while 0, 100 and the string "0.2" are
        // refused.
        if (value.is_number() && value.get<double>() > 0.0 && value.get<double>() < 100.0) {
            out = value.get<float>();
        } else {
            // out has not been touched on this path, so the message reports the value that stays
            // in force.
            bad(field,
                value.dump() + " is not a positive size; " + std::to_string(out) + " is used");
        }
    };
    size("linePointMinDistance", line.linePointMinDistance);
    size("lineWidth", line.lineWidth);
    if (settings.contains("noDrawLayers")) {
        const auto& value = settings["noDrawLayers"];
        std::vector<std::string> names;
        bool ok = value.is_array();
        // A non-array is swapped for an empty array, so the loop does nothing and ok stays false.
        for (const auto& name : ok ? value : nlohmann::json::array()) {
            // The string test guards the get call after it, which would throw on another type. A
            // negative layer means the name is unknown.
            if (!name.is_string() ||
                engine::PhysicsLayers::NameToLayer(name.get<std::string>()) < 0) {
                ok = false;
                break;
            }
            names.push_back(name.get<std::string>());
        }
        // All or nothing: one unknown name among good ones leaves the old mask untouched, rather
        // than applying a shorter list. An empty array is accepted and replaces the mask with one
        // built from no names.
        if (ok) {
            line.noDrawLayer = engine::LayerMask::GetMask(names);
        } else {
            bad("noDrawLayers", value.dump() + " is not a list of layer names; \"NoDraw\" is used");
        }
    }
}

// Needs ReadConfig to have run, since the starting sprites come from backgroundPair.
void GameSceneBuilder::BuildWorld(GameController& game) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera2D>();

    GameObject* background = GameObject::Create("Background");
    // The built-in meadow pair stands in when no record was accepted, which also keeps index 0
    // from being read in an empty list.
    std::string first =
        game.backgroundPair.empty() ? "bg_meadow_l1" : game.backgroundPair[0].backgroundL1;
    std::string second =
        game.backgroundPair.empty() ? "bg_meadow_l2" : game.backgroundPair[0].backgroundL2;
    game.backGroundL1 = BackgroundLayer("backGroundL1", background->transform(), first, 0);
    game.backGroundL2 = BackgroundLayer("backGroundL2", background->transform(), second, 1);
    // The purchase pair has orders 2 and 3 against 0 and 1 for the normal pair, so it covers the
    // level background when switched on. It starts with the same sprites.
    game.backGroundPurchaseL1 =
        BackgroundLayer("backGroundPurchaseL1", background->transform(), first, 2);
    game.backGroundPurchaseL2 =
        BackgroundLayer("backGroundPurchaseL2", background->transform(), second, 3);
    // Hidden from the start, which leaves the normal pair visible.
    game.backGroundPurchaseL1->gameObject().SetActive(false);
    game.backGroundPurchaseL2->gameObject().SetActive(false);

    game.LevelSpawnLocaltion = &GameObject::Create("LevelSpawnLocaltion")->transform();

    GameObject* confetti = GameObject::Create("screenConfetties");
    const Vec2 spots[] = {
        {-3.6f, kViewHeight * 0.5f}, {0.0f, kViewHeight * 0.5f + 0.5f}, {3.6f, kViewHeight * 0.5f}};
    int index = 0;
    for (Vec2 spot : spots) {
        // Gives the names "confetti 0" to "confetti 2", matching the left, middle and right spots
        // and the order in screenConfetties.
        GameObject* go =
            GameObject::Create("confetti " + std::to_string(index++), &confetti->transform());
        go->transform().SetLocalPosition(spot);
        auto* effect = go->AddComponent<engine::ParticleSystem>();
        // Assigns the whole settings record, so the two overrides below must follow it or they
        // would be lost.
        effect->settings = engine::ParticleSettings::Confetti();
        // With no autoplay and no loop, an effect stays quiet until something calls Play, then
        // runs once.
        effect->settings.playOnAwake = false;
        effect->settings.looping = false;
        effect->sortingLayer = 20;
        game.screenConfetties.push_back(effect);
    }
    (void)kViewWidth;
}

void GameSceneBuilder::BuildControllers(GameController& game) {
    // The game's own controllers become children of its object, while the two service objects
    // above them in creation order stay at the top level.
    Transform& root = game.transform();
    // The services start from these two, in their own order, beside the game.
    GameObject::Create("SDKInitializer")->AddComponent<Rampline::SDKInitializer>();
    GameObject::Create("ZarvoGameSDK")->AddComponent<ZarvoFoundation::ZarvoGameSDK>();
    game.drawController =
        GameObject::Create("drawController", &root)->AddComponent<LineDrawController>();
    GameObject* shop = GameObject::Create("shopController", &root);
    game.shopController = shop->AddComponent<ShopController>();
    // Set before BuildCanvas passes this controller to ShopPanelBuilder.
    game.shopController->shopDatabase = ShopDatabase::Load(ShopDatabase::DefaultPath());
    game.shopController->adsController =
        GameObject::Create("adsController", &shop->transform())->AddComponent<AdsController>();
    game.settingController =
        GameObject::Create("settingController", &root)->AddComponent<SettingController>();
    game.endgameController =
        GameObject::Create("endgameController", &root)->AddComponent<EndgameController>();
    game.confirmPopupController =
        GameObject::Create("confirmPopupController", &root)->AddComponent<ConfirmPopupController>();
}

// Has no image of its own; callers that need a visible cover add a UiImage, and those that need a
// fixed area replace the stretch with SetPinned.
GameObject* GameSceneBuilder::Panel(const std::string& name, Transform& parent) {
    return &UiFactory::Stretched(name, parent)->gameObject();
}

// Text starts white; a caller that wants another colour sets it afterwards, as the popup header
// does.
Text* GameSceneBuilder::Label(const std::string& name, Transform& parent, const std::string& text,
                              float size) {
    return UiFactory::Label(name, parent, text, size, Color::White());
}

// Starts centred at 160 by 160; the caller moves it to its place with SetPinned.
Button* GameSceneBuilder::RoundButton(const std::string& name, Transform& parent,
                                      const std::string& icon) {
    Button* button = UiFactory::SpriteButton(name, parent, "btn_round", {0.5f, 0.5f}, {160, 160});
    RectTransform* iconRect = UiFactory::Stretched("icon", button->transform(), {28, 28}, {28, 28});
    // Keeping the aspect means an icon that is not square is not distorted by the square button.
    UiFactory::Picture(iconRect->gameObject(), icon, false)->preserveAspect = true;
    return button;
}

Button* GameSceneBuilder::PillButton(const std::string& name, Transform& parent,
                                     const std::string& sprite, const std::string& label) {
    Button* button = UiFactory::SpriteButton(name, parent, sprite, {0.5f, 0.5f}, {480, 150});
    // Best fit lets a longer label shrink to the button, which matters as callers resize the pill,
    // down to 360 by 140 in the popup.
    Label("label", button->transform(), label, 56)->resizeTextForBestFit = true;
    return button;
}

// Children are created from bottom to top, so moving a block changes what covers what;
// AdsCoverPanel has to stay last.
void GameSceneBuilder::BuildCanvas(GameController& game) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas", 0);
    Transform& ui = canvas->transform();

    // Top bar: restart on the left, shop and settings on the right, the title between.
    game.restartButton = RoundButton("restartButton", ui, "icon_restart");
    RectTransform::Of(game.restartButton->gameObject()).SetPinned({0, 1}, {160, 160}, {120, -130});
    // The animator must exist before ButtonFX, whose btnAnim points to it on the same button.
    auto* animator = game.restartButton->gameObject().AddComponent<engine::Animator>();
    animator->AddState(engine::AnimatorState::Shake("IsShake"));
    game.restartButton->gameObject().AddComponent<ButtonFX>()->btnAnim = animator;

    game.shopButton = RoundButton("shopButton", ui, "icon_shop");
    // Offsets of -300 and -120 put the two right-hand buttons 180 apart; at 160 wide that leaves a
    // gap of 20.
    RectTransform::Of(game.shopButton->gameObject()).SetPinned({1, 1}, {160, 160}, {-300, -130});
    game.settingButton = RoundButton("settingButton", ui, "icon_settings");
    RectTransform::Of(game.settingButton->gameObject()).SetPinned({1, 1}, {160, 160}, {-120, -130});

    game.levelText = Label("levelText", ui, "Level 1", 72);
    RectTransform::Of(game.levelText->gameObject()).SetPinned({0.5f, 1}, {520, 110}, {0, -130});
    game.levelText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
    game.secondaryCustomText = Label("secondaryCustomText", ui, "", 48);
    RectTransform::Of(game.secondaryCustomText->gameObject())
        .SetPinned({0.5f, 1}, {960, 200}, {0, -300});
    game.secondaryCustomText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;

    // The skip offer along the bottom, above the game screen's banner (150 px).
    game.PanelSkipLevel = Panel("PanelSkipLevel", ui);
    RectTransform::Of(*game.PanelSkipLevel).SetPinned({0.5f, 0}, {1000, 420}, {0, 410});
    game.btnSkipLevel =
        PillButton("btnSkipLevel", game.PanelSkipLevel->transform(), "btn_green", "Skip level");
    RectTransform::Of(game.btnSkipLevel->gameObject()).SetPinned({0.5f, 1}, {560, 160}, {0, -90});
    // Both looks are pills: a look without a sprite would draw a blank white plate.
    auto* skipLook = game.btnSkipLevel->gameObject().AddComponent<ButtonChangeState>();
    skipLook->offSprite = engine::SpriteLibrary::Shared().Find("btn_green");
    skipLook->onSprite = engine::SpriteLibrary::Shared().Find("btn_gray");
    game.btnNoSkipLevel =
        PillButton("btnNoSkipLevel", game.PanelSkipLevel->transform(), "btn_gray", "No thanks");
    RectTransform::Of(game.btnNoSkipLevel->gameObject()).SetPinned({0.5f, 0}, {420, 130}, {0, 80});

    // This text and the next are left active here, unlike the notices further down, so hiding them
    // is not this builder's work.
    game.noAdsAvailableText = Label("noAdsAvailableText", ui, "No video available right now", 52);
    RectTransform::Of(game.noAdsAvailableText->gameObject())
        .SetPinned({0.5f, 0.5f}, {960, 140}, {0, 200});
    game.noAdsAvailableText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
    game.failedRewardAdsText =
        Label("failedRewardAdsText", ui, "Watch the whole video to get the reward", 52);
    // The offsets 60, 200 and 340 of the three 140-high notices are 140 apart, so they stack
    // without overlapping if shown together.
    RectTransform::Of(game.failedRewardAdsText->gameObject())
        .SetPinned({0.5f, 0.5f}, {960, 140}, {0, 60});
    game.failedRewardAdsText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;

    // No network: a dim cover with a message.
    game.NoInternetPanel = Panel("NoInternetPanel", ui);
    // The true flag says the number carries alpha in its last byte: cc is 204 of 255, or 80
    // percent cover.
    game.NoInternetPanel->AddComponent<UiImage>()->color = Color::Hex(0x14102acc, true);
    Label("message", game.NoInternetPanel->transform(),
          "No internet connection\nPlease check your network", 60);
    game.NoInternetPanel->SetActive(false);

    // A level that cannot be loaded: the same dim cover, until a retry places a level.
    game.LevelLoadFailedPanel = Panel("LevelLoadFailedPanel", ui);
    game.LevelLoadFailedPanel->AddComponent<UiImage>()->color = Color::Hex(0x14102acc, true);
    Label("message", game.LevelLoadFailedPanel->transform(),
          "This level cannot be loaded\nThe game tries again shortly", 60);
    game.LevelLoadFailedPanel->SetActive(false);
    game.progressNotSavedText =
        Label("progressNotSavedText", ui, "Your progress cannot be saved right now", 52);
    RectTransform::Of(game.progressNotSavedText->gameObject())
        .SetPinned({0.5f, 0.5f}, {960, 140}, {0, 340});
    game.progressNotSavedText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
    game.progressNotSavedText->gameObject().SetActive(false);
    game.bonusLevelFailedText =
        Label("bonusLevelFailedText", ui,
              "This bonus level cannot be loaded\nPlay goes on with the next level", 52);
    RectTransform::Of(game.bonusLevelFailedText->gameObject())
        .SetPinned({0.5f, 0.5f}, {960, 200}, {0, 480});
    game.bonusLevelFailedText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
    game.bonusLevelFailedText->gameObject().SetActive(false);

    // Built ahead of the confirmation popup, so the popup lies above the shop.
    ShopPanelBuilder::Build(ui, *game.shopController);

    // The confirmation popup.
    ConfirmPopupController* popup = game.confirmPopupController;
    GameObject* confirm = Panel("confirmPanelGO", ui);
    // A lighter dim than the network cover: 99 is 153 of 255, or 60 percent.
    confirm->AddComponent<UiImage>()->color = Color::Hex(0x14102a99, true);
    RectTransform* box = RectTransform::Create("box", &confirm->transform());
    box->SetSizeDelta({900, 700});
    auto* boxImage = box->gameObject().AddComponent<UiImage>();
    boxImage->SetSprite("panel_bg");
    // Slicing keeps the sprite's borders at their own size while the middle stretches to 900 by
    // 700.
    boxImage->type = engine::ImageType::Sliced;
    popup->confirmPanelGO = confirm;
    popup->headerText = Label("headerText", box->transform(), "", 64);
    popup->headerText->color = kInk;
    RectTransform::Of(popup->headerText->gameObject()).SetPinned({0.5f, 1}, {760, 320}, {0, -220});
    popup->confirmButton = PillButton("confirmButton", box->transform(), "btn_green", "Yes");
    // The buttons sit at -200 and 200, so 400 apart; at 360 wide they leave 40 between them.
    RectTransform::Of(popup->confirmButton->gameObject())
        .SetPinned({0.5f, 0}, {360, 140}, {-200, 130});
    popup->cancelButton = PillButton("cancelButton", box->transform(), "btn_red", "No");
    RectTransform::Of(popup->cancelButton->gameObject())
        .SetPinned({0.5f, 0}, {360, 140}, {200, 130});
    // Switched off only after the wiring; the popup's pointers to the children stay valid while
    // the panel is hidden.
    confirm->SetActive(false);

    // The developer test panel, hidden; its tools come when this run offers them.
    game.testPanel = Panel("testPanel", ui);
    game.testPanel->SetActive(false);
    TestPanelBuilder::Build(ui, game);

    // The win panel, the item claim and the bonus offer.
    EndgamePanelBuilder::Build(ui, *game.endgameController);

    // The settings panel and the language popup; every text above follows the language.
    ServicesBuilder::Build(ui, game);
    SettingsPanelBuilder::Build(ui, *game.settingController);

    // Blocks every touch while an advert flow runs; topmost.
    game.AdsCoverPanel = Panel("AdsCoverPanel", ui);
    // An alpha of 1 in 255 cannot be noticed by eye, yet the image is there to take the touches.
    game.AdsCoverPanel->AddComponent<UiImage>()->color = Color::Hex(0x00000001, true);
    // Follows the current advert state instead of a fixed false, so a flow already running when
    // the scene is built is covered at once.
    game.AdsCoverPanel->SetActive(game.isPlayAds());
}
