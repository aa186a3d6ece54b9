/*
 * Edits the text held in text_ while the field is focused and mirrors it into the Text component.
 * Typed and assigned text both pass through Append, the filter for content type and length. A
 * press focuses the field and selects it in UiEventSystem; OnUpdateSelected then takes keys until
 * Return, deselection, disabling or loss of interactability ends the edit through
 * DeactivateInputField, which runs onEndEdit. RefreshText copies the result out after a change and
 * in each LateUpdate.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {
namespace {

// The byte length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    // Continuation bytes look like 10xxxxxx, so counting the others gives one for each code point.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

double Now() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->clock().unscaledTime() : 0.0;
}

}  // namespace

bool InputField::Append(const std::string& typed) {
    bool any = false;
    for (size_t i = 0; i < typed.size();) {
        const size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        const std::string ch = typed.substr(i, length);
        i += length;
        if (characterLimit > 0 && CodePointCount(text_) >= static_cast<size_t>(characterLimit))
            break;
        const char c = ch[0];
        bool ok = false;
        switch (contentType) {
            case InputContentType::Standard:
                ok = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
                break;
            case InputContentType::IntegerNumber:
                // The minus is tested against the text so far: in an empty integer field 12a-3
                // becomes 123, as the letter is refused and the minus comes too late.
                ok = (c >= '0' && c <= '9') || (c == '-' && text_.empty());
                break;
            case InputContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && text_.empty()) ||
                     (c == '.' && text_.find('.') == std::string::npos);
                break;
        }
        if (!ok) continue;
        text_ += ch;
        any = true;
    }
    return any;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_.clear();
    Append(text);
    RefreshText();
}

void InputField::SetText(const std::string& text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    // The comparison comes after filtering, so text that Append reduces to the old value runs no
    // handler.
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusTime_ = Now();
    if (UiEventSystem* events = UiEventSystem::Instance()) events->SetSelected(this);
    RefreshText();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before SetSelected, so that an OnDeselect it brings about returns at once and
    // onEndEdit runs only once.
    focused_ = false;
    if (UiEventSystem* events = UiEventSystem::Instance(); events && events->selected() == this)
        events->SetSelected(nullptr);
    RefreshText();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    bool changed = Append(Input::TakeTextInput());
    if (Input::GetKeyDown("Backspace") && !text_.empty()) {
        // Steps back over continuation bytes so that a whole code point goes: in the bytes 61 C3
        // A9, end moves from 2 to 1 and only 61 remains.
        size_t end = text_.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
            --end;
        text_.erase(end);
        changed = true;
    }
    if (changed) {
        focusTime_ = Now();  // the caret shows while typing
        RefreshText();
        onValueChanged.Invoke(text_);
    }
    if (Input::GetKeyDown("Return")) DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshText();
}

void InputField::RefreshText() {
    if (Text* shown = textComponent.get()) {
        shown->supportRichText = false;  // typed '<' is text, not a tag
        shown->text = text_;
        bool caretOn = focused_;
        if (caretOn && caretBlinkRate > 0.0f) {
            const double period = 1.0 / caretBlinkRate;
            // The caret is on for the first half of each period: at a rate of 2 it shows for 0.25
            // s and hides for 0.25 s, counted from focusTime_. A rate of 0 keeps it steady.
            caretOn = std::fmod(Now() - focusTime_, period) < period * 0.5;
        }
        shown->caretVisible = caretOn;
        shown->caretColor = shown->color;
    }
    if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace engine
