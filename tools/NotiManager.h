#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The on-screen log panel. Debug appends every line to it while it exists; the text only
// grows.
class NotiManager : public engine::Component {
public:
    // The panel's bottom offset, canvas units, while the service kit's bottom banner is allowed.
    static constexpr float kBannerClearance = 320.0f;

    ~NotiManager() override;

    // The live panel, or null when none exists.
    static NotiManager* Instant() { return instant.get(); }

    // Appends a line break and then `line` to the panel's text.
    void Log(const std::string& line);
    const std::string& text() const { return text_; }

    // Where the text is shown; the UI binds its text widget here when the panel is built.
    std::function<void(const std::string&)> onTextChanged;

    const char* typeName() const override { return "NotiManager"; }

protected:
    void Awake() override;

private:
    static engine::Ref<NotiManager> instant;
    std::string text_;
};
