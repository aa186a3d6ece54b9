/*
 * Builds small UI objects in code. Stretched and Pinned create an object and place its rectangle;
 * Label builds on the first and SpriteButton on the second, each adding its components. Picture
 * and Fill work on an object the caller already has. Nothing is kept between calls.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

RectTransform* UiFactory::Stretched(const std::string& name, Transform& parent, Vec2 insetMin,
                                    Vec2 insetMax) {
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetStretch(insetMin, insetMax);
    return rect;
}

RectTransform* UiFactory::Pinned(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
                                 Vec2 position) {
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetPinned(anchor, size, position);
    return rect;
}

UiImage* UiFactory::Picture(GameObject& go, const std::string& sprite, bool takesPresses) {
    auto* image = go.AddComponent<UiImage>();
    image->SetSprite(sprite);
    image->raycastTarget = takesPresses;
    return image;
}

UiImage* UiFactory::Fill(GameObject& go, Color color) {
    auto* image = go.AddComponent<UiImage>();
    // No sprite is set, so UiImage draws the bare colour over the whole rectangle.
    image->color = color;
    return image;
}

Text* UiFactory::Label(const std::string& name, Transform& parent, const std::string& text,
                       float size, Color color, Vec2 insetMin, Vec2 insetMax) {
    RectTransform* rect = Stretched(name, parent, insetMin, insetMax);
    auto* label = rect->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    // A caption often lies over something pressable, and as a raycast target it could take the hit
    // in its place.
    label->raycastTarget = false;
    return label;
}

Text* UiFactory::FittedLabel(const std::string& name, Transform& parent, const std::string& text,
                             float size, Color color, Vec2 insetMin, Vec2 insetMax) {
    Text* label = Label(name, parent, text, size, color, insetMin, insetMax);
    label->resizeTextForBestFit = true;
    // The lower limit follows the size asked for: 40 gives a minimum of 20.
    label->resizeTextMinSize = size * 0.5f;
    return label;
}

Button* UiFactory::SpriteButton(const std::string& name, Transform& parent,
                                const std::string& sprite, Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform* rect = Pinned(name, parent, anchor, size, position);
    // The default takesPresses is kept, so the button's picture can be hit by a press.
    Picture(rect->gameObject(), sprite);
    return rect->gameObject().AddComponent<Button>();
}

}  // namespace engine
