#pragma once

#include <any>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Kestrin {
class LanguageManager;
}

// Put on a UI text: it shows the translation of its key, and follows every change of language
// once a language manager exists.
class LanguageChild : public engine::Component {
public:
    LanguageChild() = default;
    // With its fields, so that they are in place when it wakes (AddComponent<LanguageChild>(...)).
    LanguageChild(std::string key, engine::Text* text) : _key(std::move(key)), _text(text) {}

    // The text key (the text in English).
    std::string _key;
    // The text it fills; the text on its own object when not set.
    engine::Text* _text = nullptr;
    // Shown as it is after the translation (a level number, say).
    std::string _suffix;

    // Makes `text` show the translation of `key` followed by `suffix`, now and after every
    // change of language, through the LanguageChild on its object (added when missing).
    static void Show(engine::Text* text, const std::string& key, const std::string& suffix = "");

    // Shows the translation of the key in the current language; the value is ignored.
    void changeLan(const std::any& param = {});

    const char* typeName() const override { return "LanguageChild"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void FindText();
    // Registers as a listener as soon as a manager exists, at once when one does. Started again
    // on enable if a deactivation stopped it first, so a text built inside a panel that is
    // hidden on its first frame still follows the language.
    void ListenWhenManagerExists();
    engine::Routine WaitForManager();

    engine::Ref<Kestrin::LanguageManager> listeningTo_;
    int listenerId_ = 0;
    engine::RoutineHandle waiting_;
};
