/*
 * Chooses the main camera among the enabled ones and packs a camera's position and size into the
 * CameraView that does the coordinate conversions.
 */
#include "engine/render/Camera2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Camera2D* Camera2D::main() {
    if (!Engine::TryGet()) return nullptr;
    Camera2D* best = nullptr;
    for (Camera2D* camera : GameObject::FindObjectsOfType<Camera2D>()) {
        if (!camera->enabled()) continue;
        if (!best || camera->depth < best->depth) best = camera;
    }
    return best;
}

CameraView Camera2D::view() const {
    CameraView v;
    v.center = transform().position();
    // CameraView divides by this size, so zero and negative values are raised to a small positive
    // one.
    v.orthographicSize = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return v;
}

}  // namespace engine
