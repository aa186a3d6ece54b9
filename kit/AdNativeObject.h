#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

namespace Kestrin {

// The layout of a native-advert view: its widgets, and the presses they take. FitCollider sizes
// the 2D box collider of each widget (and of every child of the background's parent) to the
// widget's drawn rectangle once the frame's layout is done, so that a press anywhere on what is
// drawn counts as a press on the advert.
class AdNativeObject : public engine::Component {
public:
    engine::Ref<engine::UiImage> adIcon;
    engine::Ref<engine::UiImage> adChoice;
    engine::Ref<engine::UiImage> adBG;
    engine::Ref<engine::Text> callToAction;
    engine::Ref<engine::Text> advertiser;
    engine::Ref<engine::Text> headLine;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> store;
    // Its own rectangle, taken on creation.
    engine::Ref<engine::RectTransform> rectTransform;

    void FitCollider();

    const char* typeName() const override { return "AdNativeObject"; }

protected:
    void Awake() override;

private:
    engine::Routine FitAtEndOfFrame();
};

}  // namespace Kestrin
