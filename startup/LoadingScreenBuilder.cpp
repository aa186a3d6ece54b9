#include "startup/LoadingScreenBuilder.h"

#include "ads/impl/ShowHideBannerController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "startup/LoadingController.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::UiFactory;
using engine::UiImage;

namespace {

constexpr Color kInk = Color::Hex(0x2b2340);
// The car of the loading screen: car_0's body, 2.2 m x 1.0 m at 100 px a metre, with its
// wheels where the body's art puts them.
constexpr engine::Vec2 kCarSize = {220, 100};
constexpr float kWheelOffsetX = 56;
constexpr float kWheelOffsetY = -32;
constexpr float kWheelSize = 64;

UiImage* PinnedPicture(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                       engine::Vec2 size, engine::Vec2 position, const std::string& sprite) {
    RectTransform* rect = UiFactory::Pinned(name, parent, anchor, size, position);
    return UiFactory::Picture(rect->gameObject(), sprite, false);
}

void BuildBar(Rampline::LoadingController& loading, engine::Transform& ui) {
    UiImage* bar =
        PinnedPicture("loadingSlider", ui, {0.5f, 0.5f}, {700, 70}, {0, -330}, "progress_bar_bg");
    UiImage* fill =
        PinnedPicture("fill", bar->transform(), {0.5f, 0.5f}, {700, 70}, {}, "progress_bar_fill");
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    // Moved by the loading screen only.
    slider->interactable = false;
    engine::Ref<UiImage> fillRef(fill);
    slider->onValueChanged.AddListener([fillRef](float value) {
        if (UiImage* image = fillRef.get()) image->fillAmount = value;
    });
    loading.loadingSlider = slider;

    loading.loadingText = UiFactory::Label(
        "loadingText",
        UiFactory::Pinned("loadingLabel", ui, {0.5f, 0.5f}, {800, 100}, {0, -430})->transform(),
        Rampline::LoadingController::LabelFor(0.0f), 60, Color::White());
    loading.loadingText->gameObject().AddComponent<engine::Outline>()->effectColor = kInk;
}

void BuildCar(Rampline::LoadingController& loading, engine::Transform& ui) {
    // The road runs the whole width; its pivot is its left end, so the car's local x is its
    // distance from the left edge of the screen.
    RectTransform* road = RectTransform::Create("road", &ui);
    road->SetAnchors({0, 0.5f}, {1, 0.5f});
    road->SetPivot({0, 0.5f});
    road->SetSizeDelta({0, kCarSize.y});
    road->SetAnchoredPosition({0, -600});

    RectTransform* car = RectTransform::Create("carLoading", &road->transform());
    car->SetAnchors({0, 0.5f}, {0, 0.5f});
    car->SetPivot({0, 0.5f});
    car->SetSizeDelta(kCarSize);
    car->SetAnchoredPosition({0, 0});
    UiFactory::Picture(car->gameObject(), "car_0", false);
    for (float side : {-1.0f, 1.0f}) {
        PinnedPicture(side < 0 ? "wheelBack" : "wheelFront", car->transform(), {0.5f, 0.5f},
                      {kWheelSize, kWheelSize}, {side * kWheelOffsetX, kWheelOffsetY}, "wheel_0");
    }
    loading.carLoading = &car->gameObject();
}

}  // namespace

Rampline::LoadingController* LoadingScreenBuilder::Build() {
    auto* loading =
        GameObject::Create("LoadingController")->AddComponent<Rampline::LoadingController>();
    engine::Canvas* canvas = engine::Canvas::Create("loadingCanvas", kSortingOrder);
    engine::Transform& ui = canvas->transform();
    loading->loadingCanvas = &canvas->gameObject();

    // The scenery of the first levels behind everything; it takes every press, so nothing of
    // the game below can be touched while loading.
    UiFactory::Fill(UiFactory::Stretched("background", ui)->gameObject(), Color::Hex(0x8fd3ff));
    UiFactory::Picture(UiFactory::Stretched("backgroundFar", ui)->gameObject(), "bg_meadow_l1",
                       false);
    UiFactory::Picture(UiFactory::Stretched("backgroundNear", ui)->gameObject(), "bg_meadow_l2",
                       false);

    PinnedPicture("logo", ui, {0.5f, 0.5f}, {700, 300}, {0, 420}, "logo");
    UiImage* pencil =
        PinnedPicture("pencilImage", ui, {0.5f, 0.5f}, {120, 400}, {0, -190}, "loading_pencil");
    RectTransform::Of(pencil->gameObject()).SetPivot({0.5f, 14.0f / 400.0f});
    loading->pencilImage = &pencil->gameObject();

    BuildBar(*loading, ui);
    BuildCar(*loading, ui);

    // The game screen's banner, from the end of loading for the rest of the run (the win panel
    // has a banner object of its own).
    GameObject* banner = GameObject::Create("_objShowHideBanner", &loading->transform());
    banner->SetActive(false);
    banner->AddComponent<ShowHideBannerController>();
    loading->_objShowHideBanner = banner;
    return loading;
}
