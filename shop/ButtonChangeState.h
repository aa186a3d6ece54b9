#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

// A button with an on and an off look: its sprite, objects shown in each state, an optional
// text shown with the off state, and an optional picture that slides when switched.
class ButtonChangeState : public engine::Component {
public:
    enum class MoveType { Left = 0, Right = 1, Up = 2, Down = 3 };

    void ChangeState(bool isOn);
    void ChangeContentState(bool isOn);
    void ChangeOffText(const std::string& content, bool isEnable);
    int AddEventOnClickButton(std::function<void()> action);
    void RemoveEventButton(int id);
    void RemoveAllEventButton();

    engine::Sprite onSprite;
    engine::Sprite offSprite;
    std::vector<engine::GameObject*> onShowGO;
    std::vector<engine::GameObject*> offShowGO;
    engine::Text* offAlert = nullptr;
    engine::Button* button = nullptr;  // this object's button when not set
    bool isMoveButton = false;
    engine::UiImage* rootImgMove = nullptr;
    MoveType moveType = MoveType::Left;
    float moveDistance = 10.0f;  // canvas px the picture slides
    engine::Sequence moveSq;

    const char* typeName() const override { return "ButtonChangeState"; }

protected:
    void Awake() override;
};
