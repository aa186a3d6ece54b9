#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// An endless horizontal parallax of seven background layers. Each layer follows the camera at
// its own speed (0: stays with the world, 1: moves with the camera) and jumps ahead by its own
// width whenever the camera has left a copy behind, so horizontally repeating art never ends.
class ParallaxBackground : public engine::Component {
public:
    static constexpr int kLayerCount = 7;

    // Move the camera to the right on its own.
    bool Camera_Move = false;
    // The camera's speed when it moves on its own, world units per second.
    float Camera_MoveSpeed = 1.5f;
    // Each layer's share of the camera's movement.
    std::vector<float> Layer_Speed = std::vector<float>(kLayerCount, 0.0f);
    std::vector<engine::Ref<engine::GameObject>> Layer_Objects =
        std::vector<engine::Ref<engine::GameObject>>(kLayerCount);
    // The main camera's object, found on the first frame.
    engine::Ref<engine::GameObject> _camera;
    // Each layer's anchor x, world units.
    std::vector<float> startPos = std::vector<float>(kLayerCount, 0.0f);
    // The width of layer 0's picture and its x scale: one repeat is their product.
    float boundSizeX = 0.0f;
    float sizeX = 1.0f;
    // Not read.
    engine::Ref<engine::GameObject> Layer_0;

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "ParallaxBackground"; }

protected:
    void Start() override;
    void Update() override;
};
