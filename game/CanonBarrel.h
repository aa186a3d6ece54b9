#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

// A cannon's barrel. It fires a ball along its own up axis, when an event says so or, with
// isAutoFireAfterDraw, the moment play starts. Its art (the first SpriteRenderer on it or below
// it) lies lengthwise along that axis, so the art's width is the barrel's length.
class CanonBarrel : public engine::Component {
public:
    // The ball template; a file names it by its path under the asset directory.
    std::shared_ptr<const engine::Prefab> ballPrefab;
    // The muzzle point: put at the barrel's end on the first frame; new balls are its children.
    engine::Ref<engine::GameObject> directionHead;
    // The force given to a ball for one physics step, in newtons.
    float firePower = 3e9f;
    // Fire once when play starts.
    bool isAutoFireAfterDraw = false;

    // Event entry: play "Cannon" and fire one ball.
    void FireCannon();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "CanonBarrel"; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The width of the barrel's art, world units before scale (0 without art).
    float BarrelWidth();
};
