#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
}

namespace Kestrin {
class LanguageManager;
}

// A row of language buttons away from the language popup (the settings panel's). Its children
// are one button per language in LanguageName order: each chooses the language of its position
// among its siblings, and the row marks the current language as the popup does.
class LanguageButtonGroup : public engine::Component {
public:
    // Button backgrounds of the chosen language and of the others.
    engine::Sprite _selectedLan;
    engine::Sprite _normalLan;

    const char* typeName() const override { return "LanguageButtonGroup"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowSelection();

    std::vector<engine::Ref<engine::Button>> buttons_;
    engine::Ref<Kestrin::LanguageManager> listeningTo_;
    int listenerId_ = 0;
};
