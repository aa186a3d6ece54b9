#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// What an input field accepts from the keyboard (and from SetText).
enum class InputContentType {
    Standard,       // any text on one line
    IntegerNumber,  // digits, with one leading '-'
    DecimalNumber,  // digits, one leading '-' and one '.'
};

// A one-line text box. A press focuses it (a press anywhere else, or Return, ends the edit);
// while focused it takes the frame's typed text (engine::Input::TakeTextInput) and the
// Backspace key, and shows a blinking caret at the end of its text. The caret stays at the
// end: typing appends and Backspace removes the last character.
class InputField : public Selectable {
public:
    // Shows the text (tags shown as typed); the placeholder shows while the text is empty.
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    InputContentType contentType = InputContentType::Standard;
    // The most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    // Caret blinks per second (0 keeps it on).
    float caretBlinkRate = 0.85f;
    // Runs with the text after every change; onEndEdit when the edit ends (Return, a press
    // elsewhere, the field going away).
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // What the content type does not accept is left out.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(const PointerEventData& event) override;
    void OnUpdateSelected() override;
    void OnDeselect() override;

    const char* typeName() const override { return "InputField"; }

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Appends what the content type allows of `typed`, up to the limit; true if any.
    bool Append(const std::string& typed);
    void RefreshText();

    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0.0;
};

}  // namespace engine
