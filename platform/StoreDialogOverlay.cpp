/*
 * Builds a rating dialog once, hidden, and from then on shows or hides it to match what the store
 * service reports. The two buttons and the back key hand their answer to AnswerReviewDialog and
 * leave the dialog's objects alone, so it goes away when a later Update finds ReviewDialogShowing
 * false. Update uses reviewDialog_ without a null check, so Build has to run before the first
 * frame; Create sees to that by calling it right after adding the component.
 */
#include "platform/StoreDialogOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "platform/store/LocalStoreService.h"

namespace platform {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::UiFactory;

constexpr Color kInk = Color::Hex(0x2b2340);
constexpr Color kMuted = Color::Hex(0x6b7389);
constexpr Color kDim = Color::Hex(0x14102a99, true);

// Anchored to the middle of the parent's bottom edge, so a positive y in `position` lifts the
// button: 220 for the upper one, 70 for the lower. The caller attaches the listener to the
// returned button.
engine::Button* Pill(const std::string& name, engine::Transform& parent, const std::string& sprite,
                     const std::string& text, engine::Vec2 position) {
    RectTransform* rect = UiFactory::Pinned(name, parent, {0.5f, 0}, {560, 130}, position);
    UiFactory::Picture(rect->gameObject(), sprite, true);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    engine::Text* label = UiFactory::FittedLabel("label", rect->transform(), text, 52,
                                                 Color::White(), {30, 20}, {30, 16});
    label->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
    return button;
}

}  // namespace

StoreDialogOverlay* StoreDialogOverlay::Create(LocalStoreService* store) {
    engine::Canvas* canvas = engine::Canvas::Create("StoreDialogOverlay", kSortingOrder);
    engine::GameObject::DontDestroyOnLoad(&canvas->gameObject());
    auto* overlay = canvas->gameObject().AddComponent<StoreDialogOverlay>();
    overlay->store_ = store;
    overlay->Build(canvas->transform());
    return overlay;
}

void StoreDialogOverlay::Build(engine::Transform& canvas) {
    RectTransform* modal = UiFactory::Stretched("storeReviewDialog", canvas);
    reviewDialog_ = &modal->gameObject();
    UiFactory::Fill(*reviewDialog_, kDim);
    RectTransform* box =
        UiFactory::Pinned("storeReviewBox", modal->transform(), {0.5f, 0.5f}, {820, 720});
    UiFactory::Fill(box->gameObject(), Color::White());
    engine::Transform& b = box->transform();
    UiFactory::Label("title",
                     UiFactory::Pinned("titleRect", b, {0.5f, 1}, {740, 90}, {0, -80})->transform(),
                     "Rate Plumora", 60, kInk);
    RectTransform* stars = UiFactory::Pinned("stars", b, {0.5f, 1}, {600, 110}, {0, -200});
    // Offsets count from the middle star: i = 0 gives -240, i = 2 gives 0 and i = 4 gives 240,
    // which keeps the row centred. Changing the number of stars means changing the 2 as well.
    for (int i = 0; i < 5; ++i) {
        RectTransform* star = UiFactory::Pinned("star", stars->transform(), {0.5f, 0.5f},
                                                {100, 100}, {(i - 2) * 120.0f, 0});
        UiFactory::Picture(star->gameObject(), "star", false);
    }
    UiFactory::FittedLabel(
        "note", UiFactory::Pinned("noteRect", b, {0.5f, 1}, {740, 70}, {0, -300})->transform(),
        "A test dialog of the local store service", 34, kMuted);
    Pill("storeRateButton", b, "btn_green", "Rate on the store", {0, 220})
        ->onClick.AddListener([this] {
            // The listener reads store_ at the moment of the press, so a null store makes the
            // button do nothing.
            if (store_) store_->AnswerReviewDialog(true);
        });
    Pill("storeNotNowButton", b, "btn_gray", "Not now", {0, 70})->onClick.AddListener([this] {
        if (store_) store_->AnswerReviewDialog(false);
    });
    reviewDialog_->SetActive(false);
}

void StoreDialogOverlay::Update() {
    const bool showing = store_ && store_->ReviewDialogShowing();
    // SetActive is called on a change alone, not every frame. A null store counts as not showing.
    if (reviewDialog_->activeSelf() != showing) reviewDialog_->SetActive(showing);
    // The back key dismisses the dialog, as it does the store's own. The dialog stays up
    // until the next frame, so the same press reaches nothing beneath it.
    if (showing && (engine::Input::GetKeyDown("Escape") || engine::Input::GetKeyDown("AC Back"))) {
        // No null check is needed here: `showing` is true only if store_ is set.
        store_->AnswerReviewDialog(false);
    }
}

}  // namespace platform
