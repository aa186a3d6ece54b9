/*
 * Lets a row of buttons choose the language and mark the current one. A click goes to the manager,
 * whose ChangeLanguage then calls this row's listener, and that repaints the buttons from the
 * manager's new language. Awake collects the buttons, so it has to run before ShowSelection can
 * mark any of them.
 */
#include "data/LanguageButtonGroup.h"

#include "data/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

using Kestrin::LanguageManager;
using Kestrin::LanguageName;

void LanguageButtonGroup::Awake() {
    for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>()) {
        buttons_.emplace_back(button);
        button->onClick.AddListener([at = &button->transform()] {
            if (LanguageManager* manager = LanguageManager::Instant()) {
                manager->ChangeLanguage(static_cast<LanguageName>(at->siblingIndex()));
            }
        });
    }
}

void LanguageButtonGroup::OnEnable() {
    // The manager is made before the panels that carry rows like this one.
    if (!listeningTo_) {
        if (LanguageManager* manager = LanguageManager::Recorded()) {
            listenerId_ = manager->AddListener([this](const std::any&) { ShowSelection(); });
            listeningTo_.reset(manager);
        }
    }
    ShowSelection();
}

void LanguageButtonGroup::OnDestroy() {
    // The listener captures this row, so it must not outlive it; with no manager held there is
    // nothing to remove.
    if (LanguageManager* manager = listeningTo_.get()) manager->RemoveListener(listenerId_);
    listeningTo_.reset();
}

void LanguageButtonGroup::ShowSelection() {
    if (LanguageManager* manager = listeningTo_.get()) {
        LanguageManager::ShowLanguageSelection(buttons_, manager->currentLanguage(), _selectedLan,
                                               _normalLan);
    }
}
