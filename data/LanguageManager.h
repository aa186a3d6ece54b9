#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/LanguageName.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "kit/Singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Kestrin {

// The language store: every translation of the game's texts, the chosen language (saved under
// "LAN"), the listeners told when it changes, and the language popup it sits on. The popup
// stays open only on the very first launch, until the player confirms a language; on later
// launches it closes on its first frame.
//
// Text keys are the texts as the scene shows them in English, so a text whose key has no
// translation (or a game without its translation file) reads in English.
class LanguageManager : public Singleton<LanguageManager> {
public:
    // A language listener; the value it is called with is always empty.
    using Listener = std::function<void(const std::any&)>;
    // Text key -> language code -> text.
    using Translations =
        std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

    // The saved value holding the chosen language's number.
    static constexpr std::string_view kLanguageKey = "LAN";

    // The text of `key` in the current language; `key` itself when the file has no entry for
    // it or the entry has no text in that language.
    std::string Translator(const std::string& key) const;
    // Translator of the live manager, or `key` when there is none (that error is logged).
    static std::string Translate(const std::string& key);

    // Switches the language: tells every listener, saves the choice and marks its button.
    // A number that names no language is taken as it is, but not saved, and every text then
    // reads as its key.
    void ChangeLanguage(LanguageName language);
    LanguageName currentLanguage() const { return _currentLanguage; }

    // The returned id removes the listener again.
    int AddListener(Listener callback);
    void RemoveListener(int id);

    // Whether a language was ever chosen ("LAN" is saved).
    bool isLanguageSeted() const;
    // Hides the popup and asks the service kit for its banner.
    void ClosePopUp();

    const Translations& languageDict() const { return _languageDict; }

    // The translations in the text of a translation file. Members that are no object of texts
    // are left out, each with one logged error naming `fileName` and the member.
    static Translations ReadTranslations(const std::string& text, const std::string& fileName);
    // Gives the button of the language's position among its siblings the chosen look (its
    // label white) and every other button the normal look (label black).
    static void ShowLanguageSelection(const std::vector<engine::Ref<engine::Button>>& buttons,
                                      LanguageName language, const engine::Sprite& selected,
                                      const engine::Sprite& normal);

    // --- Fields (set when the scene is built, before the object is first active) ---

    // The text resource with every translation: a JSON file under the asset directory (the
    // environment variable PLUMORA_ASSET_DIR when set, else the build's), ".json" appended.
    std::string translationResource = "Languages/EN";
    // Parent of the popup's language buttons, one per language in LanguageName order; may be
    // null.
    engine::GameObject* _languageBtnManager = nullptr;
    // Button backgrounds of the chosen language and of the others.
    engine::Sprite _selectedLan;
    engine::Sprite _normalLan;
    // Replaces what closing the popup asks for: by default the banner of the service kit's ad
    // manager, where one is part of the scene (the game scene carries none).
    std::function<void()> showKitBanner;

    const char* typeName() const override { return "LanguageManager"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadTranslations();
    void CollectLanguageButtons();

    LanguageName _currentLanguage = LanguageName::EN;
    std::vector<engine::Ref<engine::Button>> _languageBtns;
    Translations _languageDict;
    engine::Event<const std::any&> _observerLanguage;
};

}  // namespace Kestrin
