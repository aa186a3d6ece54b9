/*
 * Keeps a UI text filled with the translation of its key plus a suffix. Enabling fills the text at
 * once, then starts a coroutine that waits for a language manager and registers changeLan with it,
 * after which a language change refills the text. Show sets this up from code, reusing the
 * component already on the text's object.
 */
#include "data/LanguageChild.h"

#include "data/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

using Kestrin::LanguageManager;

namespace {

// A manager exists in the loaded scenes: quietly, without the accessor's error.
bool ManagerExists() {
    return LanguageManager::Recorded() ||
           engine::GameObject::FindObjectOfType<LanguageManager>(true) != nullptr;
}

}  // namespace

void LanguageChild::Awake() {
    FindText();
}

void LanguageChild::OnEnable() {
    changeLan();
    ListenWhenManagerExists();
}

void LanguageChild::OnDestroy() {
    if (LanguageManager* manager = listeningTo_.get()) manager->RemoveListener(listenerId_);
    listeningTo_.reset();
}

void LanguageChild::FindText() {
    if (!_text) _text = gameObject().GetComponent<engine::Text>();
}

void LanguageChild::changeLan(const std::any& /*param*/) {
    FindText();
    if (_text) _text->text = LanguageManager::Translate(_key) + _suffix;
}

void LanguageChild::Show(engine::Text* text, const std::string& key, const std::string& suffix) {
    if (!text) return;
    auto* child = text->gameObject().GetComponent<LanguageChild>();
    if (!child) child = text->gameObject().AddComponent<LanguageChild>(key, text);
    // The constructor takes no suffix, so the fields are set and the text filled here for a new
    // child as well as for a found one.
    child->_key = key;
    child->_text = text;
    child->_suffix = suffix;
    child->changeLan();
}

void LanguageChild::ListenWhenManagerExists() {
    // A held manager or a running wait prevents a second registration, since enabling can happen
    // many times.
    if (listeningTo_ || waiting_.IsRunning()) return;
    waiting_ = StartCoroutine(WaitForManager());
}

engine::Routine LanguageChild::WaitForManager() {
    while (!ManagerExists())
        co_await engine::NextFrame();
    LanguageManager* manager = LanguageManager::Instant();
    if (!manager) co_return;
    listenerId_ = manager->AddListener([this](const std::any& value) { changeLan(value); });
    listeningTo_.reset(manager);
}
