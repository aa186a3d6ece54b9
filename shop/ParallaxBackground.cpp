/*
 * Places up to seven layers against the camera so that they scroll at different rates and keep
 * repeating. Start takes the repeat width from layer 0 and anchors the layers at the camera's x.
 * Update first moves the camera, if asked to, then positions the layers from that same view and
 * shifts the anchor of a layer the camera has outrun.
 */
#include "shop/ParallaxBackground.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteRenderer.h"

void ParallaxBackground::ReadFields(const engine::FieldReader& f) {
    Camera_Move = f.Bool("Camera_Move", Camera_Move);
    Camera_MoveSpeed = f.Float("Camera_MoveSpeed", Camera_MoveSpeed);
    if (f.Has("Layer_Speed")) {
        std::vector<float> speeds = f.FloatList("Layer_Speed");
        if (speeds.size() > static_cast<size_t>(kLayerCount)) {
            f.Error("Layer_Speed", "has more than 7 entries; the rest are ignored");
        }
        // Copies into the existing seven slots instead of replacing the list: a short list leaves
        // the later slots as they were, and Update can index all seven.
        for (size_t i = 0; i < speeds.size() && i < Layer_Speed.size(); ++i)
            Layer_Speed[i] = speeds[i];
    }
    if (f.Has("Layer_Objects")) {
        std::vector<engine::GameObject*> layers = f.ReferenceList("Layer_Objects");
        if (layers.size() > static_cast<size_t>(kLayerCount)) {
            f.Error("Layer_Objects", "has more than 7 entries; the rest are ignored");
        }
        for (size_t i = 0; i < layers.size() && i < Layer_Objects.size(); ++i)
            Layer_Objects[i].reset(layers[i]);
    }
    Layer_0.reset(f.Reference("Layer_0"));
}

void ParallaxBackground::Start() {
    if (engine::Camera2D* camera = engine::Camera2D::main()) _camera.reset(&camera->gameObject());
    if (engine::GameObject* first = Layer_Objects[0].get()) {
        sizeX = first->transform().localScale().x;
        if (auto* art = first->GetComponent<engine::SpriteRenderer>()) {
            boundSizeX = art->boundsExtents().x * 2.0f;
        }
    }
    const float cameraX = _camera ? _camera->transform().position().x : 0.0f;
    for (float& start : startPos)
        start = cameraX;
}

void ParallaxBackground::Update() {
    engine::GameObject* camera = _camera.get();
    // Start looks the camera up once, so without a main camera at that moment the layers stay
    // where they are.
    if (!camera) return;
    engine::Transform& view = camera->transform();
    if (Camera_Move) {
        const float dt = engine::Engine::Get().clock().deltaTime();
        // Scaled by the frame time, so 1.5 units per second holds at different frame rates.
        view.SetPosition(view.position() + engine::Vec2{Camera_MoveSpeed * dt, 0.0f});
    }
    const engine::Vec2 eye = view.position();
    // Layer 0's width serves for all layers, so their art has to repeat at that width too.
    const float repeat = boundSizeX * sizeX;
    for (int i = 0; i < kLayerCount; ++i) {
        engine::GameObject* layer = Layer_Objects[static_cast<size_t>(i)].get();
        if (!layer) continue;
        const float speed = Layer_Speed[static_cast<size_t>(i)];
        float& start = startPos[static_cast<size_t>(i)];
        layer->transform().SetPosition({start + eye.x * speed, eye.y});
        // How far the camera has moved past this layer's anchor, in the layer's own terms.
        const float travelled = eye.x * (1.0f - speed);
        // With speed 0.5, repeat 20 and anchor 0, a camera at x 42 gives travelled 21, so the
        // anchor becomes 20. The layer was already placed above and takes up the new anchor on the
        // next Update; one call shifts it by at most one repeat.
        if (travelled > start + repeat) {
            start += repeat;
        } else if (travelled < start - repeat) {
            start -= repeat;
        }
    }
}
