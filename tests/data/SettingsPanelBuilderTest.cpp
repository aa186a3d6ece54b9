/*
 * Checks the builder that creates the settings panel and the language popup, ties existing scene
 * texts to the translations and reads the two link addresses from a JSON file. The tests call
 * Build on a bare canvas with a SettingController, run a frame and look the results up by object
 * path; the link test calls ReadLinks directly. Failures of the builder show up as errors in the
 * engine log, which the fixture clears at the start. The last fixture builds the whole game scene
 * and looks for texts that were left without a translation.
 */
#include "data/SettingsPanelBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/LanguageChild.h"
#include "data/LanguageManager.h"
#include "data/SettingController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/GameSceneBuilder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Text;
using Kestrin::LanguageManager;
using Kestrin::LanguageName;
using testing::ElementsAre;
using testing::HasSubstr;

// Supplies the canvas and the controller that Build needs, but does not call it, so a test can
// first add its own texts to the scene.
class SettingsPanelBuilderTest : public testing_support::EngineFixture {
protected:
    SettingsPanelBuilderTest() {
        engine::Log::ClearHistory();
        canvas_ = engine::Canvas::Create("Canvas");
        settings_ = GameObject::Create("settingController")->AddComponent<SettingController>();
    }

    // Call this before Build, which goes through the texts it finds on the canvas. `shown` matters
    // for that: it is the text itself, not the object's name, that decides whether there is a
    // translation.
    Text* SceneText(const std::string& name, const std::string& shown) {
        auto* rect = engine::RectTransform::Create(name, &canvas_->transform());
        auto* text = rect->gameObject().AddComponent<Text>();
        text->text = shown;
        return text;
    }

    static const std::string& Shown(const std::string& path) {
        GameObject* go = GameObject::FindIncludingInactive(path);
        EXPECT_NE(go, nullptr) << path;
        static const std::string none = "<none>";
        if (!go) return none;
        return go->GetComponentInChildren<Text>(true)->text;
    }

    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }

    engine::TweenManager tweens_;
    engine::Canvas* canvas_ = nullptr;
    SettingController* settings_ = nullptr;
};

TEST_F(SettingsPanelBuilderTest, BuildsTheNamedPanelsWiredToTheirControllers) {
    LanguageManager* manager = SettingsPanelBuilder::Build(canvas_->transform(), *settings_);
    Frames(1);

    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LanguageManager::Instant(), manager);
    // Plain Find is enough for the popup, which is active on a first launch. The settings panel
    // starts hidden and needs FindIncludingInactive.
    EXPECT_EQ(&manager->gameObject(), GameObject::Find("languagePopup"));
    EXPECT_EQ(settings_->canvasSetting, GameObject::FindIncludingInactive("canvasSetting"));
    const std::pair<engine::Button*, const char*> buttons[] = {
        {settings_->buttonClose, "buttonClose"},
        {settings_->buttonSound, "buttonSound"},
        {settings_->buttonVibration, "buttonVibration"},
        {settings_->buttonPrivacy, "buttonPrivacy"},
        {settings_->buttonTerms, "buttonTerms"},
    };
    // Compares object identity, not just non-null pointers, so two buttons wired to each other's
    // fields would fail.
    for (const auto& [button, name] : buttons) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(&button->gameObject(), GameObject::FindIncludingInactive(
                                             std::string("canvasSetting/panelSetting/") + name));
    }
    for (const char* code : {"EN", "PO", "HI", "SP"}) {
        EXPECT_NE(
            GameObject::Find(std::string("languagePopup/popupBox/_languageBtnManager/") + code),
            nullptr);
        EXPECT_NE(GameObject::FindIncludingInactive(
                      std::string("canvasSetting/panelSetting/languageButtons/") + code),
                  nullptr);
    }
    // The first launch: the popup above everything else it was built with, the panel hidden.
    EXPECT_GT(manager->transform().siblingIndex(),
              settings_->canvasSetting->transform().siblingIndex());
    EXPECT_FALSE(settings_->canvasSetting->activeSelf());
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(SettingsPanelBuilderTest, TextsThatAreKeysFollowTheLanguageAndTheOthersAreLeftAlone) {
    // "Skip level" is a key of the translations; "Level 1" and the empty text are not. Carrying a
    // LanguageChild is the mark of a text that was picked up.
    Text* skip = SceneText("btnSkipLevel", "Skip level");
    Text* title = SceneText("levelText", "Level 1");
    Text* empty = SceneText("secondaryCustomText", "");
    LanguageManager* manager = SettingsPanelBuilder::Build(canvas_->transform(), *settings_);
    Frames(1);

    EXPECT_NE(skip->gameObject().GetComponent<LanguageChild>(), nullptr);
    EXPECT_EQ(title->gameObject().GetComponent<LanguageChild>(), nullptr);
    EXPECT_EQ(empty->gameObject().GetComponent<LanguageChild>(), nullptr);
    // Build has already been over this canvas, so a second pass must find nothing to add.
    // Otherwise a text could end up with two LanguageChild components.
    EXPECT_EQ(SettingsPanelBuilder::LocaliseTexts(canvas_->transform(), *manager), 0);

    manager->ChangeLanguage(LanguageName::PO);
    // No frame runs between the change and these checks: the texts must follow within the
    // ChangeLanguage call.
    EXPECT_EQ(skip->text, "Pular fase");
    EXPECT_EQ(title->text, "Level 1");
    // The settings panel is still hidden at this point, so inactive texts have to be translated as
    // well.
    EXPECT_EQ(Shown("canvasSetting/panelSetting/titleRibbon/title"), "Configurações");
    EXPECT_EQ(Shown("canvasSetting/panelSetting/buttonSound/label"), "Som");
    EXPECT_EQ(Shown("languagePopup/popupBox/message"), "Escolha seu idioma");
    // Language names read in their own language whatever the choice.
    EXPECT_EQ(Shown("canvasSetting/panelSetting/languageButtons/HI/label"), "हिन्दी");

    // The settings panel's row shows the choice made in the popup, and chooses too.
    GameObject::FindIncludingInactive("languagePopup/popupBox/_languageBtnManager/HI")
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(Shown("canvasSetting/panelSetting/buttonVibration/label"), "वाइब्रेशन");
    // The panel must be open before the two lookups below, because Find is used on its buttons and
    // they were hidden until now.
    settings_->OpenSettingPanel();
    auto* spanish = GameObject::Find("canvasSetting/panelSetting/languageButtons/SP");
    auto* hindi = GameObject::Find("canvasSetting/panelSetting/languageButtons/HI");
    // Green marks the chosen language and gray the others. Hindi was chosen in the popup, so the
    // panel's own row has to pick up a choice made elsewhere.
    EXPECT_EQ(hindi->GetComponent<engine::UiImage>()->sprite.name(), "btn_green");
    spanish->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(manager->currentLanguage(), LanguageName::SP);
    EXPECT_EQ(spanish->GetComponent<engine::UiImage>()->sprite.name(), "btn_green");
    EXPECT_EQ(hindi->GetComponent<engine::UiImage>()->sprite.name(), "btn_gray");
    EXPECT_EQ(skip->text, "Saltar nivel");
}

TEST_F(SettingsPanelBuilderTest, BadLinkSettingsAreLoggedWithFileAndFieldAndOpenNothing) {
    testing_support::TempDir dir;
    struct Case {
        std::optional<std::string> text;  // no file when empty
        const char* error;                // a part of the one error expected
        bool privacyRead, termsRead;
    };
    // The first three rows spoil the whole file: it is missing, is not JSON, or holds an array
    // where an object is needed, and neither link is read. The last three spoil one field (absent,
    // a file: address, a number), and the other link must still be read.
    const Case cases[] = {
        {std::nullopt, "cannot be read", false, false},
        {"not json", "cannot be read", false, false},
        {R"(["https://a.example"])", "cannot be read", false, false},
        {R"({"TermsURL": "https://t.example"})", "PrivacyURL", false, true},
        {R"({"PrivacyURL": "file:///etc/passwd", "TermsURL": "https://t.example"})", "PrivacyURL",
         false, true},
        {R"({"PrivacyURL": "https://p.example", "TermsURL": 7})", "TermsURL", true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // Each case has its own file name, so the case without a file cannot meet one left by
        // another, and an error naming the file must come from this case.
        const std::string file = dir.File("links" + std::to_string(index++) + ".json");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before ReadLinks opens the file.
        if (c.text) std::ofstream(file) << *c.text;
        engine::Log::ClearHistory();
        // Addresses left by the case before would otherwise count as read in this one.
        settings_->PrivacyURL.clear();
        settings_->TermsURL.clear();
        SettingsPanelBuilder::ReadLinks(file, *settings_);
        // A single matcher inside ElementsAre also demands exactly one error, which must name both
        // the file and the cause.
        EXPECT_THAT(Errors(), ElementsAre(testing::AllOf(HasSubstr(file), HasSubstr(c.error))));
        EXPECT_EQ(!settings_->PrivacyURL.empty(), c.privacyRead);
        EXPECT_EQ(!settings_->TermsURL.empty(), c.termsRead);
    }
}

}  // namespace

namespace {

// Every text of the game scene as built, not only the settings panel's, reads through the
// translations: a text showing words must carry a LanguageChild, or be one of the texts the
// game rewrites itself while it runs.
class GameSceneTextsTest : public testing_support::EngineFixture {
protected:
    // Building the full scene takes a physics world as well as tweens. As members, both exist
    // before Build and last until the test is over.
    engine::TweenManager tweens_;
    engine::PhysicsWorld2D physics_;
};

TEST_F(GameSceneTextsTest, EveryTextTheSceneShowsHasATranslation) {
    GameSceneBuilder::Build(std::string(PLUMORA_ASSET_DIR) + "/scenes/game.json");
    Frames(1);
    // These are object names, exempt whatever they show. The language names below are exempt by
    // the text shown, since they read the same in every language.
    const std::vector<std::string> rewrittenByTheGame = {"levelText", "secondaryCustomText",
                                                         "headerText"};
    const std::vector<std::string> languageNames = {"English", "Português", "हिन्दी", "Español"};
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    int localised = 0;
    // The argument includes inactive objects, so panels and popups that start hidden are checked
    // too.
    for (Text* text : canvas->GetComponentsInChildren<Text>(true)) {
        const std::string& name = text->gameObject().name();
        if (std::ranges::count(rewrittenByTheGame, name)) continue;
        if (text->gameObject().GetComponent<LanguageChild>()) {
            ++localised;
            continue;
        }
        // Numbers (a price, a count "1/3", "+300") have nothing to translate.
        const bool words = std::ranges::any_of(
            text->text, [](unsigned char c) { return c >= 0x80 || std::isalpha(c); });
        // Bytes from 0x80 up are parts of multi-byte UTF-8 characters, so Hindi text counts as
        // words although isalpha would not recognise it. The lambda takes unsigned char because
        // isalpha is undefined for negative values. "+300" has neither kind of byte and passes.
        EXPECT_TRUE(!words || std::ranges::count(languageNames, text->text))
            << text->gameObject().path() << " shows \"" << text->text << "\" untranslated";
    }
    // Keeps the test from passing on an empty canvas or one whose texts were never tied to the
    // translations.
    EXPECT_GE(localised, 15);
}

}  // namespace
