#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {

class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
class UiImage;

// The few shapes every screen built in code is made of: a panel filling its parent, a box
// pinned to an anchor, a picture, a caption and a plain button. Screens add their own look on
// top (sprites, outlines, best fit).
class UiFactory {
public:
    // A rectangle filling `parent`, less the insets (left/bottom and right/top, canvas pixels).
    static RectTransform* Stretched(const std::string& name, Transform& parent, Vec2 insetMin = {},
                                    Vec2 insetMax = {});
    // A rectangle of `size` whose pivot sits `position` away from `anchor` of `parent`.
    static RectTransform* Pinned(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
                                 Vec2 position = {});
    // A sprite image on `go`; `takesPresses` false lets presses through to what is below.
    static UiImage* Picture(GameObject& go, const std::string& sprite, bool takesPresses = true);
    // A flat colour image on `go` that takes presses (a dim behind a modal panel, say).
    static UiImage* Fill(GameObject& go, Color color);
    // Bold centred text filling `parent` less the insets; presses go through it.
    static Text* Label(const std::string& name, Transform& parent, const std::string& text,
                       float size, Color color, Vec2 insetMin = {}, Vec2 insetMax = {});
    // Label that shrinks its text down to half of `size` when it does not fit (longer
    // translations, say).
    static Text* FittedLabel(const std::string& name, Transform& parent, const std::string& text,
                             float size, Color color, Vec2 insetMin = {}, Vec2 insetMax = {});
    // A button pinned like Pinned, drawn with `sprite`.
    static Button* SpriteButton(const std::string& name, Transform& parent,
                                const std::string& sprite, Vec2 anchor, Vec2 size,
                                Vec2 position = {});
};

}  // namespace engine
