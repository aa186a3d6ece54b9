#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class NotiManager;

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// The look of the on-screen log: a translucent dark panel at the bottom of the screen with the
// log in small monospaced text, the newest line at the bottom and older ones scrolled off the
// top. It shows the text NotiManager (on the same object or a parent) reports through
// onTextChanged; only the last kShownLines lines are laid out, however long the log grows.
// Neither the panel nor its text takes presses, so the game under it stays playable.
class NotiManagerView : public engine::Component {
public:
    static constexpr int kShownLines = 60;
    static constexpr float kFontSize = 24.0f;

    // A log panel named "NotiManager" (carrying the NotiManager and this view) with its text
    // "Context", under `parent` (a canvas).
    static NotiManagerView* Create(engine::Transform& parent);

    // Shows the end of the log text.
    void Show(const std::string& logText);

    engine::Text* text() const { return text_.get(); }

    const char* typeName() const override { return "NotiManagerView"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<NotiManager> manager_;
    engine::Ref<engine::Text> text_;
};
