#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Kestrin {
class LanguageManager;
}

namespace Rampline {
class SettingController;
}

// Builds, in code, the settings panel and the language popup of the game screen and wires them
// to their controllers. Objects are named after the fields that hold them (`canvasSetting`,
// `buttonSound`, `_languageBtnManager` ...); the language buttons are named by language code
// ("canvasSetting/panelSetting/languageButtons/HI",
// "languagePopup/popupBox/_languageBtnManager/HI").
class SettingsPanelBuilder {
public:
    // Under `canvas`: the language popup with the language manager, then the settings panel
    // (the popup stays on top of it), then a LanguageChild on every text of the canvas whose
    // text is a translation key. Reads the link addresses from `linksFile` (the default: the
    // asset "settings/links.json"). Returns the language manager.
    static Kestrin::LanguageManager* Build(engine::Transform& canvas,
                                           Rampline::SettingController& settings,
                                           const std::string& linksFile = DefaultLinksFile());

    // The privacy-policy and terms-of-use addresses: fields "PrivacyURL" and "TermsURL", each an
    // http or https address. A missing file or a bad field is logged with the file and field
    // and leaves that address empty (its button then opens nothing).
    static void ReadLinks(const std::string& linksFile, Rampline::SettingController& settings);

    // Puts a LanguageChild on every text under `root` (hidden ones included) whose text is a
    // key of the manager's translations and that has none yet. Texts the game rewrites while it
    // runs (the level title, the popup question, the level hint) start empty or with a text
    // that is no key, so they are left to translate themselves. Returns how many were added.
    static int LocaliseTexts(engine::Transform& root, const Kestrin::LanguageManager& manager);

    static std::string DefaultLinksFile();

private:
    static engine::GameObject* BuildLanguagePopup(engine::Transform& canvas);
    static void BuildSettingsPanel(engine::Transform& canvas,
                                   Rampline::SettingController& settings);
};
