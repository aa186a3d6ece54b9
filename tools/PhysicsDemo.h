#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace engine {
class EdgeCollider2D;
class GameObject;
class LineRenderer;
class Rigidbody2D;
class SceneManager;
}  // namespace engine

// A developer scene that shows the engine on its own: a car on two motorised wheel joints
// drives over tiled ground onto a line drawn with the mouse; a button puts the car back.
class PhysicsDemo : public engine::Component {
public:
    static constexpr int kSceneIndex = 2;
    static void RegisterScene(engine::SceneManager& scenes);

    // Puts the car back at its start and clears the drawn line.
    void ResetDemo();

    const char* typeName() const override { return "PhysicsDemo"; }

protected:
    void Start() override;
    void Update() override;

private:
    void BuildCar();
    void BuildGround();

    engine::GameObject* car_ = nullptr;
    std::vector<engine::Rigidbody2D*> carBodies_;
    engine::LineRenderer* line_ = nullptr;
    engine::EdgeCollider2D* lineCollider_ = nullptr;
    std::vector<engine::Vec2> points_;
    bool drawing_ = false;
};
