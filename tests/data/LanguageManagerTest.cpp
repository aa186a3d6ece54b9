/*
 * Checks how a language choice is read, applied and saved, by running a real LanguageManager
 * inside the engine fixture. A test builds a popup, which loads the translations as it wakes, then
 * runs frames so that the saved "LAN" number takes effect, and then changes the language by a call
 * or a button press. Results are read back from the saved number, the button looks, the label
 * texts, the listeners and the error log. The log history, the preferences and the
 * PLUMORA_ASSET_DIR environment variable lie outside the objects under test, so their state before
 * the popup is made decides what a test sees.
 */
#include "data/LanguageManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/LanguageChild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::RectTransform;
using Kestrin::LanguageManager;
using Kestrin::LanguageName;
using testing::ElementsAre;
using testing::HasSubstr;

// Builds the popup and the localised texts by hand, and puts back the process-wide asset directory
// when a test ends.
class LanguageManagerTest : public testing_support::EngineFixture {
protected:
    // The old value is copied into a string because a later setenv may invalidate the pointer
    // getenv returned. The history is cleared because tests compare the whole list of errors, so a
    // line left from earlier would make them fail.
    LanguageManagerTest() {
        if (const char* set = std::getenv("PLUMORA_ASSET_DIR")) previousAssetDir_ = set;
        engine::Log::ClearHistory();
    }
    // An unset variable and an empty one are different states, hence the optional: a variable that
    // was not there before is removed again, not set to "".
    ~LanguageManagerTest() override {
        if (previousAssetDir_) {
            setenv("PLUMORA_ASSET_DIR", previousAssetDir_->c_str(), 1);
        } else {
            unsetenv("PLUMORA_ASSET_DIR");
        }
    }

    // Translations read from this text instead of the shipped file.
    void UseTranslations(const std::string& text) {
        // The stream below does not create directories, so the folder has to exist first. Call
        // this before MakePopup, since the manager has its dictionary as soon as it wakes.
        std::filesystem::create_directories(dir_.path() / "Languages");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before anything reads it.
        std::ofstream(dir_.File("Languages/EN.json")) << text;
        setenv("PLUMORA_ASSET_DIR", dir_.path().c_str(), 1);
    }

    // A language popup with `buttons` language buttons, woken with its fields in place.
    LanguageManager* MakePopup(int buttons = 4, const std::string& resource = "Languages/EN") {
        RectTransform* popup = RectTransform::Create("languagePopup");
        // Kept inactive while it is built: on an active object AddComponent would wake the manager
        // before its resource, button group and sprites are set.
        popup->gameObject().SetActive(false);
        RectTransform* group = RectTransform::Create("_languageBtnManager", &popup->transform());
        for (int i = 0; i < buttons; ++i) {
            RectTransform* rect =
                RectTransform::Create("button " + std::to_string(i), &group->transform());
            // The image sits on the button itself and the text on a child, which is where
            // ButtonLooks looks for the two.
            rect->gameObject().AddComponent<engine::UiImage>();
            buttons_.push_back(rect->gameObject().AddComponent<Button>());
            RectTransform* label = RectTransform::Create("label", &rect->transform());
            label->gameObject().AddComponent<engine::Text>();
        }
        auto* manager = popup->gameObject().AddComponent<LanguageManager>();
        manager->translationResource = resource;
        manager->_languageBtnManager = &group->gameObject();
        manager->_selectedLan = Sprite("btn_green");
        manager->_normalLan = Sprite("btn_gray");
        // Counts the requests in place of showing a banner, so a test can tell whether closing the
        // popup asked for one.
        manager->showKitBanner = [this] { ++bannerRequests_; };
        popup->gameObject().SetActive(true);
        return manager;
    }

    static engine::Sprite Sprite(const std::string& name) {
        return engine::SpriteLibrary::Shared().Find(name);
    }

    // "green white" or "gray black" for each button: its background and its label's colour.
    std::vector<std::string> ButtonLooks() const {
        // Built in the order the buttons were created, so index 2 is the button for HI. An unknown
        // sprite shows up by its own name and an unknown colour as "other", which makes a failed
        // comparison readable.
        std::vector<std::string> out;
        for (Button* button : buttons_) {
            const std::string sprite =
                button->gameObject().GetComponent<engine::UiImage>()->sprite.name();
            const engine::Color color =
                button->gameObject().GetComponentInChildren<engine::Text>(true)->color;
            out.push_back((sprite == "btn_green"  ? "green"
                           : sprite == "btn_gray" ? "gray"
                                                  : sprite) +
                          std::string(color == engine::Color::White()   ? " white"
                                      : color == engine::Color::Black() ? " black"
                                                                        : " other"));
        }
        return out;
    }

    // Puts the text and the LanguageChild that fills it on the same object. With no parent given,
    // the text stands outside the popup, so hiding the popup does not hide it.
    static engine::Text* MakeText(const std::string& key, engine::Transform* parent = nullptr) {
        RectTransform* rect = RectTransform::Create("text " + key, parent);
        auto* text = rect->gameObject().AddComponent<engine::Text>();
        rect->gameObject().AddComponent<LanguageChild>(key, text);
        return text;
    }

    // Error lines since the last ClearHistory, oldest first; the order matters to tests that match
    // with ElementsAre.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }

    testing_support::TempDir dir_;
    // Empty when the variable was not set before the test.
    std::optional<std::string> previousAssetDir_;
    // Not owned: the buttons belong to their game objects. MakePopup appends, so positions match
    // languages for the first popup a test makes.
    std::vector<Button*> buttons_;
    int bannerRequests_ = 0;
};

TEST_F(LanguageManagerTest, ChangingToHindiSavesTwoTellsEachListenerOnceAndMarksTheThirdButton) {
    LanguageManager* manager = MakePopup();
    Frames(1);
    int first = 0, second = 0;
    // Listeners are handed an empty std::any, so they have to ask the manager for the new language
    // themselves.
    manager->AddListener([&](const std::any& value) {
        EXPECT_FALSE(value.has_value());
        ++first;
    });
    manager->AddListener([&](const std::any&) { ++second; });

    manager->ChangeLanguage(LanguageName::HI);

    EXPECT_EQ(PlayerPrefs::GetInt("LAN", -1), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_THAT(ButtonLooks(),
                ElementsAre("gray black", "gray black", "green white", "gray black"));
    EXPECT_EQ(manager->Translator("Sound"), "आवाज़");
}

TEST_F(LanguageManagerTest, EachButtonChoosesTheLanguageOfItsPosition) {
    LanguageManager* manager = MakePopup();
    Frames(1);
    const char* sound[] = {"Sound", "Som", "आवाज़", "Sonido"};
    // Goes from 3 down to 0 because a first launch already stands at 0: started from there, the
    // first press would choose the language already in place and prove little.
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(i);
        buttons_[i]->onClick.Invoke();
        EXPECT_EQ(manager->currentLanguage(), static_cast<LanguageName>(i));
        EXPECT_EQ(PlayerPrefs::GetInt("LAN", -1), i);
        EXPECT_EQ(manager->Translator("Sound"), sound[i]);
    }
}

TEST_F(LanguageManagerTest, AButtonPastTheLastLanguageSavesNothingAndShowsKeys) {
    // Four languages take the numbers 0 to 3, so the fifth button, index 4, names none of them.
    LanguageManager* manager = MakePopup(5);
    Frames(1);
    manager->ChangeLanguage(LanguageName::SP);
    int told = 0;
    manager->AddListener([&](const std::any&) { ++told; });

    buttons_[4]->onClick.Invoke();

    EXPECT_EQ(static_cast<int>(manager->currentLanguage()), 4);
    // The saved number is still the 3 of SP, although the current language has moved to 4. The
    // listeners are told all the same, and the button is marked.
    EXPECT_EQ(PlayerPrefs::GetInt("LAN", -1), 3);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(manager->Translator("Sound"), "Sound");
    EXPECT_EQ(ButtonLooks().back(), "green white");
}

TEST_F(LanguageManagerTest, TheKeyIsShownForAMissingKeyOrAMissingLanguage) {
    // "Half" has no "PO" text, so it falls back to its key; "Absent" and the empty key have no
    // entry at all. None of these lookups counts as an error.
    UseTranslations(R"({"Yes": {"EN": "Yes", "PO": "Sim"}, "Half": {"EN": "Half"}})");
    LanguageManager* manager = MakePopup();
    Frames(1);
    manager->ChangeLanguage(LanguageName::PO);
    struct Case {
        const char* key;
        const char* shown;
    };
    for (const Case& c :
         {Case{"Yes", "Sim"}, Case{"Half", "Half"}, Case{"Absent", "Absent"}, Case{"", ""}}) {
        EXPECT_EQ(manager->Translator(c.key), c.shown) << c.key;
    }
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(LanguageManagerTest, BadEntriesAreLoggedWithFileAndMemberAndTheRestIsKept) {
    auto dict = LanguageManager::ReadTranslations(
        R"({"Ok": {"EN": "Ok", "HI": 3}, "Bad": ["x"], "Fine": {"SP": "Bien"}})", "EN.json");
    // "Bad" is dropped whole because its value is an array. "Ok" stays with its EN text and loses
    // just HI, whose value is a number.
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.at("Ok").size(), 1u);
    EXPECT_EQ(dict.at("Fine").at("SP"), "Bien");
    // "Bad" comes before "Ok" although it stands later in the text: nlohmann::json keeps object
    // members sorted by key.
    EXPECT_THAT(Errors(),
                ElementsAre(HasSubstr("EN.json: \"Bad\""), HasSubstr("EN.json: \"Ok\".HI")));

    // Without this the two errors above would be counted in with the four below.
    engine::Log::ClearHistory();
    // Empty text, cut-off JSON, and two valid documents whose top level is not an object: each
    // gives an empty dictionary and one error.
    for (const char* text : {"", "{\"a\": ", "[1, 2]", "\"text\""}) {
        EXPECT_TRUE(LanguageManager::ReadTranslations(text, "EN.json").empty()) << text;
    }
    EXPECT_EQ(Errors().size(), 4u);
}

TEST_F(LanguageManagerTest, AMissingTranslationFileIsOneErrorAndTextsShowTheirKeys) {
    LanguageManager* manager = MakePopup(4, "Languages/Nowhere");
    engine::Text* text = MakeText("Sound");
    Frames(1);
    manager->ChangeLanguage(LanguageName::HI);

    // One error for the file in all: neither the language change nor the lookups add another.
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Languages/Nowhere.json")));
    EXPECT_TRUE(manager->languageDict().empty());
    EXPECT_EQ(manager->Translator("Sound"), "Sound");
    EXPECT_EQ(text->text, "Sound");
}

TEST_F(LanguageManagerTest, TheFirstLaunchKeepsThePopupOpenWithEnglishChosen) {
    LanguageManager* manager = MakePopup();
    // Asked before the first frame, while nothing is saved yet; the frame then saves 0, English,
    // and leaves the popup open.
    EXPECT_FALSE(manager->isLanguageSeted());
    Frames(1);
    EXPECT_TRUE(manager->gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("LAN", -1), 0);
    EXPECT_THAT(ButtonLooks(),
                ElementsAre("green white", "gray black", "gray black", "gray black"));
    // The banner is held back while the popup is open and asked for on closing.
    EXPECT_EQ(bannerRequests_, 0);

    manager->ClosePopUp();
    EXPECT_FALSE(manager->gameObject().activeSelf());
    EXPECT_EQ(bannerRequests_, 1);
}

TEST_F(LanguageManagerTest, ALaterLaunchClosesThePopupAtOnceAndAsksForTheBanner) {
    // Has to be saved before the popup is made, as the manager takes its starting language from
    // it.
    PlayerPrefs::SetInt("LAN", 3);
    LanguageManager* manager = MakePopup();
    Frames(1);
    EXPECT_FALSE(manager->gameObject().activeSelf());
    EXPECT_EQ(bannerRequests_, 1);
    EXPECT_EQ(manager->currentLanguage(), LanguageName::SP);
    // The static lookup still answers after the popup has been hidden.
    EXPECT_EQ(LanguageManager::Translate("Sound"), "Sonido");
}

TEST_F(LanguageManagerTest, ASavedNumberThatNamesNoLanguageFallsBackToEnglish) {
    // Valid numbers run from 0 to 3. For 9 the manager logs one error naming "LAN" and writes 0
    // over it.
    PlayerPrefs::SetInt("LAN", 9);
    LanguageManager* manager = MakePopup();
    Frames(1);
    EXPECT_EQ(manager->currentLanguage(), LanguageName::EN);
    EXPECT_EQ(PlayerPrefs::GetInt("LAN", -1), 0);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"LAN\"")));
}

TEST_F(LanguageManagerTest, ALocalisedTextFollowsEveryChangeUntilItIsDestroyed) {
    LanguageManager* manager = MakePopup();
    Frames(1);
    engine::Text* text = MakeText("Settings");
    EXPECT_EQ(text->text, "Settings");
    manager->ChangeLanguage(LanguageName::PO);
    EXPECT_EQ(text->text, "Configurações");
    manager->ChangeLanguage(LanguageName::HI);
    EXPECT_EQ(text->text, "सेटिंग्स");

    GameObject::Destroy(&text->gameObject());
    // Gives the destruction a frame to finish, so that the next change meets a text that is really
    // gone.
    Frames(1);
    int told = 0;
    manager->AddListener([&](const std::any&) { ++told; });
    manager->ChangeLanguage(LanguageName::SP);  // only the listener left is told
    EXPECT_EQ(told, 1);
}

TEST_F(LanguageManagerTest, ATextMadeBeforeTheManagerWaitsQuietlyAndThenFollows) {
    engine::Text* text = MakeText("Sound");
    EXPECT_EQ(text->text, "Sound");
    // The missing manager is reported once, when the text is made; the three frames that follow
    // must not repeat it.
    EXPECT_THAT(Errors(), ElementsAre("==> Singleton doesnt exist!!! <=="));
    Frames(3);
    EXPECT_EQ(Errors().size(), 1u);

    LanguageManager* manager = MakePopup();
    // Frames in which the waiting text can find the new manager before the language changes.
    Frames(2);
    manager->ChangeLanguage(LanguageName::SP);
    EXPECT_EQ(text->text, "Sonido");
}

TEST_F(LanguageManagerTest, ATextInAPanelHiddenBeforeItsManagerCameStillFollows) {
    RectTransform* panel = RectTransform::Create("panel");
    engine::Text* text = MakeText("Language", &panel->transform());
    panel->gameObject().SetActive(false);
    LanguageManager* manager = MakePopup();
    // The panel stays hidden through these frames, and none runs between showing it and the
    // change, so the text has to follow without a frame of its own after it reappears.
    Frames(2);
    panel->gameObject().SetActive(true);
    manager->ChangeLanguage(LanguageName::HI);
    EXPECT_EQ(text->text, "भाषा");
}

TEST_F(LanguageManagerTest, TheShippedFileTranslatesEveryTextIntoEveryLanguage) {
    LanguageManager* manager = MakePopup();
    const auto& dict = manager->languageDict();
    // Keeps the loop below from passing on an empty or nearly empty dictionary.
    ASSERT_GE(dict.size(), 20u);
    EXPECT_THAT(Errors(), testing::IsEmpty());
    for (const auto& [key, texts] : dict) {
        SCOPED_TRACE(key);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts.at("EN"), key);  // keys are the English texts
        for (const char* code : {"PO", "HI", "SP"}) {
            EXPECT_FALSE(texts.at(code).empty()) << code;
        }
        // Hindi is written in Devanagari (U+0900..U+097F: UTF-8 lead byte 0xE0, then 0xA4/0xA5).
        const std::string& hindi = texts.at("HI");
        // Looking for 0xA4 alone is enough: the Devanagari consonants, U+0915 to U+0939, all
        // encode as E0 A4 and a third byte.
        EXPECT_NE(hindi.find("\xE0\xA4"), std::string::npos) << hindi;
    }
}

// The level hints are shown through the translations too: each needs an entry.
TEST_F(LanguageManagerTest, EveryLevelHintHasATranslation) {
    LanguageManager* manager = MakePopup();
    std::vector<std::string> hints;
    // A std::function, because the lambda calls itself. It gathers non-empty "customText" strings
    // at any depth, through objects and arrays alike.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            for (const auto& [name, value] : node.items()) {
                if (name == "customText" && value.is_string() &&
                    !value.get<std::string>().empty()) {
                    hints.push_back(value.get<std::string>());
                }
                collect(value);
            }
        } else if (node.is_array()) {
            for (const auto& item : node)
                collect(item);
        }
    };
    // PLUMORA_ASSET_DIR is a compile-time macro here, not the environment variable of the same
    // name that UseTranslations sets.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(PLUMORA_ASSET_DIR) + "/prefabs")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, a file that does not parse yields a discarded value, neither
        // object nor array, so it adds no hints.
        collect(nlohmann::json::parse(in, nullptr, false));
    }
    // Without a single hint found, the loop below would check nothing and still pass.
    ASSERT_FALSE(hints.empty());
    for (const std::string& hint : hints) {
        EXPECT_TRUE(manager->languageDict().contains(hint)) << hint;
    }
}

}  // namespace
