/*
 * Loads the translations, holds the current language and tells listeners when it changes. Awake
 * reads the JSON file into a map and hooks up the popup's buttons; Start then closes the popup if
 * a language was saved and applies the stored one. A button click takes the same path through
 * ChangeLanguage, which notifies, saves and repaints. Faults in the file are logged and leave
 * gaps, and Translator answers a gap with the key itself.
 */
#include "data/LanguageManager.h"
#include "engine/app/AssetDirectory.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "kit/AdManager.h"
#include "tools/Debug.h"

using engine::PlayerPrefs;

namespace Kestrin {
namespace {

std::string ResourceFile(const std::string& resource) {
    const char* fromEnv = std::getenv("PLUMORA_ASSET_DIR");
    // An empty variable counts as unset. With the default resource the result is the asset
    // directory followed by "/Languages/EN.json".
    std::string assets = fromEnv && *fromEnv ? fromEnv : engine::AssetDirectory();
    return assets + "/" + resource + ".json";
}

// The stored language, or English when the stored number names none (a damaged save would
// otherwise leave every text showing its key).
LanguageName StoredLanguage() {
    // A missing value reads as 0, which is English, without an error. A stored 7 has no code, so
    // it is logged and replaced by English, which Start then saves over it.
    int32_t stored = PlayerPrefs::GetInt(LanguageManager::kLanguageKey, 0);
    auto language = static_cast<LanguageName>(stored);
    if (!LanguageCode(language).empty()) return language;
    Debug::LogError("saved value \"LAN\": " + std::to_string(stored) +
                    " is no language; English is used");
    return LanguageName::EN;
}

}  // namespace

void LanguageManager::Awake() {
    Singleton::Awake();
    // The base class may have marked this object for destruction; it must then neither load the
    // file nor add click listeners.
    if (gameObject().isDestroying()) return;
    LoadTranslations();
    CollectLanguageButtons();
}

void LanguageManager::Start() {
    // Asked before ChangeLanguage, which saves "LAN": on a first launch that stores English's 0,
    // and a later check would already be true and close the popup.
    if (isLanguageSeted()) ClosePopUp();
    ChangeLanguage(StoredLanguage());
}

void LanguageManager::LoadTranslations() {
    const std::string path = ResourceFile(translationResource);
    std::ifstream in(path);
    if (!in) {
        Debug::LogError(path + ": the translation file is missing; texts show their keys");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    _languageDict = ReadTranslations(text.str(), path);
}

LanguageManager::Translations LanguageManager::ReadTranslations(const std::string& text,
                                                                const std::string& fileName) {
    Translations dict;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError(fileName + ": is not one JSON object; texts show their keys");
        return dict;
    }
    for (const auto& [key, entry] : doc.items()) {
        if (!entry.is_object()) {
            Debug::LogError(fileName + ": \"" + key + "\": must be an object of texts by language");
            continue;
        }
        // The entry is made even if none of its texts is usable; Translator then finds the key but
        // no text, and still returns the key.
        auto& texts = dict[key];
        for (const auto& [code, value] : entry.items()) {
            if (!value.is_string()) {
                Debug::LogError(fileName + ": \"" + key + "\"." + code + ": must be a text");
                continue;
            }
            texts[code] = value.get<std::string>();
        }
    }
    return dict;
}

void LanguageManager::CollectLanguageButtons() {
    if (!_languageBtnManager) return;
    for (engine::Button* button : _languageBtnManager->GetComponentsInChildren<engine::Button>()) {
        _languageBtns.emplace_back(button);
        // The position is read at the click: the button chooses the language it stands for now.
        button->onClick.AddListener(
            [self = engine::Ref<LanguageManager>(this), at = &button->transform()] {
                if (self) self->ChangeLanguage(static_cast<LanguageName>(at->siblingIndex()));
            });
    }
}

std::string LanguageManager::Translator(const std::string& key) const {
    auto entry = _languageDict.find(key);
    if (entry == _languageDict.end()) return key;
    auto text = entry->second.find(LanguageCode(_currentLanguage));
    if (text == entry->second.end()) return key;
    return text->second;
}

std::string LanguageManager::Translate(const std::string& key) {
    LanguageManager* manager = Instant();
    return manager ? manager->Translator(key) : key;
}

void LanguageManager::ChangeLanguage(LanguageName language) {
    // Set before the listeners run, because they read it back through Translator or
    // currentLanguage.
    _currentLanguage = language;
    _observerLanguage.Invoke(std::any{});
    if (!LanguageCode(language).empty()) {
        PlayerPrefs::SetInt(kLanguageKey, static_cast<int32_t>(language));
    }
    ShowLanguageSelection(_languageBtns, language, _selectedLan, _normalLan);
}

void LanguageManager::ShowLanguageSelection(const std::vector<engine::Ref<engine::Button>>& buttons,
                                            LanguageName language, const engine::Sprite& selected,
                                            const engine::Sprite& normal) {
    for (const auto& ref : buttons) {
        engine::Button* button = ref.get();
        if (!button) continue;
        // The match is by sibling index, not by place in the vector: language 2 marks the button
        // whose index is 2.
        bool chosen = button->transform().siblingIndex() == static_cast<int>(language);
        if (auto* image = button->gameObject().GetComponent<engine::UiImage>()) {
            image->SetSprite(chosen ? selected : normal);
        }
        if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
            label->color = chosen ? engine::Color::White() : engine::Color::Black();
        }
    }
}

int LanguageManager::AddListener(Listener callback) {
    return _observerLanguage.Add(std::move(callback));
}

void LanguageManager::RemoveListener(int id) {
    _observerLanguage.Remove(id);
}

bool LanguageManager::isLanguageSeted() const {
    // -1 is the answer for a missing value, so a saved 0, English, counts as chosen, while a saved
    // -1 does not.
    return PlayerPrefs::GetInt(kLanguageKey, -1) != -1;
}

void LanguageManager::ClosePopUp() {
    gameObject().SetActive(false);
    if (showKitBanner) {
        showKitBanner();
    } else if (AdManager* kitAds = AdManager::Recorded()) {
        // Where the service kit's ad manager is part of the scene, its banner comes now.
        kitAds->ShowBanner();
    }
}

}  // namespace Kestrin
