#pragma once

namespace engine {

class GameObject;
class Transform;

// Something that builds an object tree: a data prefab read from a file, or one built in code.
// Implementations build the tree inactive, wire references, and only then activate its root,
// so that every Awake sees a complete tree.
class Prefab {
public:
    virtual ~Prefab() = default;
    virtual GameObject* Instantiate(Transform* parent) const = 0;
};

}  // namespace engine
