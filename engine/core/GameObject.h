#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Prefab;
class SceneManager;

// A named thing in a scene: tag, physics layer, active flag, transform and components.
// Created and destroyed only through the scene manager (GameObject::Create / Destroy).
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        transform_.NotifyWatchers();  // the physics world re-filters the object's colliders
    }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every SetActive and re-parenting, so reading it costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called; the object is removed at the end of the frame.
    bool isDestroying() const { return destroying_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Whether any of its components (now or once) overrides one of these callbacks or physics
    // messages (ComponentCallbacks bits): false means none would do anything with them.
    bool mayHandle(uint16_t callbacks) const { return (handledCallbacks_ & callbacks) != 0; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetCallbacks(ComponentCallbacks::Of<T>());
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitTree(includeInactive, [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A path of names from the root of the scene ("Canvas/PanelSkipLevel/btnSkipLevel").
    std::string path() const;

    // --- Creation, look-up and destruction, all through the running engine ---

    // A new active object at the origin, a root when `parent` is null.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Removes the object with its children at the end of this frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Keeps the object (a root) alive when another scene is loaded.
    static void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name, or with this path of names ("a/b/c").
    static GameObject* Find(const std::string& nameOrPath);
    // The first object with this name, active or not.
    static GameObject* FindIncludingInactive(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Called when the parent chain may have changed this object's activeInHierarchy.
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    // Recomputes the kept activeInHierarchy of this object and, where it changed, of its
    // descendants. The transform calls it as soon as the parent changes, before any callback
    // runs, so every callback reads the new hierarchy.
    void RefreshActiveInHierarchy();

private:
    friend class SceneManager;
    friend class Component;
    explicit GameObject(std::string name, SceneManager& scenes);

    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_.children()) {
            if (!child->gameObject().VisitTree(includeInactive, visit)) return false;
        }
        return true;
    }
    void PropagateActive(bool becameActive);

    SceneManager* scenes_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every ancestor
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    int scene_ = 0;  // build index of the scene the object belongs to
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<uint64_t> componentNumbers_;  // each one's number in the scene manager's list
    uint16_t handledCallbacks_ = 0;           // the callbacks of every component it has had
};

}  // namespace engine

#include "engine/core/SceneManager.h"

namespace engine {

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : SceneManager::Current().objects()) {
        if (go->destroying_ || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : SceneManager::Current().objects()) {
        if (go->destroying_ || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* c : go->GetComponents<T>())
            out.push_back(c);
    }
    return out;
}

}  // namespace engine
