/*
 * Builds the on-screen log panel and keeps its Text showing the tail of the manager's log. Create
 * lays out the objects and adds the components in the order they need each other; Awake finds the
 * manager and the Text and binds Show to onTextChanged; OnDestroy unbinds it. Each new log text
 * then passes through Tail before it reaches the Text.
 */
#include "tools/NotiManagerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tools/NotiManager.h"

using engine::RectTransform;

namespace {

constexpr engine::Color kPanelColor{0.05f, 0.06f, 0.08f, 0.62f};
constexpr engine::Color kTextColor{0.92f, 0.93f, 0.95f, 1.0f};
// The panel across the bottom of the screen: side and bottom margins and its height, canvas px.
constexpr float kMargin = 16.0f;
constexpr float kHeight = 460.0f;
constexpr float kPadding = 14.0f;

// The last `lines` lines of `text`, without the line break the log starts with.
std::string Tail(const std::string& text, int lines) {
    // Steps back from the end, one line break per line wanted. For "\na\nb" and one line, the
    // search from index 3 finds the break at 2, and the skip below moves on to "b". Searching from
    // start - 1 passes over the break found last, and the start > 0 test keeps that subtraction
    // from wrapping.
    size_t start = text.size();
    for (int n = 0; n < lines && start > 0; ++n) {
        size_t at = text.rfind('\n', start - 1);
        if (at == std::string::npos) {
            start = 0;
            break;
        }
        start = at;
    }
    // Drops the break in front of the first line, along with any empty lines directly after it.
    while (start < text.size() && text[start] == '\n')
        ++start;
    return text.substr(start);
}

}  // namespace

NotiManagerView* NotiManagerView::Create(engine::Transform& parent) {
    RectTransform* panel = RectTransform::Create("NotiManager", &parent);
    // Both anchors lie on the parent's bottom edge, so the offsets act as margins: the right one
    // is negative, and the height is 476 - 16 = 460.
    panel->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    panel->SetPivot({0.5f, 0.0f});
    panel->SetOffsetMin({kMargin, kMargin});
    panel->SetOffsetMax({-kMargin, kMargin + kHeight});
    engine::GameObject& go = panel->gameObject();
    auto* background = go.AddComponent<engine::UiImage>();
    background->color = kPanelColor;
    background->raycastTarget = false;
    go.AddComponent<engine::RectMask>();

    RectTransform* context = RectTransform::Create("Context", &go.transform());
    context->SetStretch({kPadding, kPadding}, {kPadding, kPadding});
    auto* text = context->gameObject().AddComponent<engine::Text>();
    text->font = engine::TextFont::Mono;
    text->fontSize = kFontSize;
    text->color = kTextColor;
    text->alignment = engine::TextAnchor::LowerLeft;
    // The text may grow past its box; aligned to the bottom it runs out over the top, where the
    // RectMask above cuts it off.
    text->verticalOverflow = engine::VerticalWrapMode::Overflow;
    text->raycastTarget = false;

    // The manager comes after the offsets, since its Awake may raise the lower edge, and the view
    // comes last, since its Awake looks for the manager and the Text.
    go.AddComponent<NotiManager>();
    return go.AddComponent<NotiManagerView>();
}

void NotiManagerView::Awake() {
    manager_.reset(gameObject().GetComponentInParent<NotiManager>());
    text_.reset(gameObject().GetComponentInChildren<engine::Text>(true));
    if (!manager_ || !text_) {
        engine::Log::Error("NotiManagerView on " + gameObject().name() +
                           ": needs a NotiManager on its object or above and a Text below");
        return;
    }
    manager_->onTextChanged = [this](const std::string& logText) { Show(logText); };
    // Catches up on lines logged before the view was bound.
    Show(manager_->text());
}

void NotiManagerView::OnDestroy() {
    // The manager may have gone first; then there is nothing to unbind.
    if (NotiManager* manager = manager_.get()) manager->onTextChanged = nullptr;
}

void NotiManagerView::Show(const std::string& logText) {
    if (engine::Text* t = text_.get()) t->text = Tail(logText, kShownLines);
}
