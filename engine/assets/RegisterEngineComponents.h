#pragma once

namespace engine {

// Makes the engine's own components (renderers, bodies, colliders, joints, camera) available
// to data prefabs, with the fields a level or template file may set on them.
void RegisterEngineComponents();

}  // namespace engine
