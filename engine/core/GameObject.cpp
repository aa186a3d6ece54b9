/*
 * Carries the active state down the object tree and turns its changes into component callbacks. A
 * change takes two phases: the cached flags of the affected subtree are recomputed first, and only
 * then do awake, enable and disable callbacks run, so they read a consistent hierarchy. Those
 * callbacks may change the tree again, which is why the second phase keeps checking the current
 * state. Destruction and look-up are forwarded to the running engine's scene manager.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

namespace engine {

GameObject::GameObject(std::string name, SceneManager& scenes)
    : scenes_(&scenes), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    // Relies on the parent's cached flag being current, so a change has to be worked from the top
    // down.
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then nothing below changed either
    activeInHierarchy_ = now;
    for (Transform* child : transform_.children())
        child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the refresh overwrites it. Under an inactive parent the value stays false, so
    // only activeSelf_ changes and no callback runs.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now != wasActive) PropagateActive(now);
}

void GameObject::PropagateActive(bool becameActive) {
    if (destroying_) return;
    // Walks a copy, because a callback may add a component and reallocate components_.
    // AddComponent wakes and enables such a newcomer itself, so missing it here is fine.
    std::vector<Component*> comps;
    for (auto& c : components_)
        comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroying_) continue;
        if (becameActive) {
            c->RunAwake();
            // Awake may have disabled the component or deactivated the object, so both are read
            // afterwards.
            if (c->enabled_ && activeInHierarchy()) c->RunEnable();
        } else {
            // Disable pairs with an enable that ran, but routines are stopped for disabled
            // components too.
            if (c->enableCalled_) c->RunDisable();
            Engine::Get().routines().StopAllOf(c);
        }
    }
    // A callback above may have changed the hierarchy again; follow what it is now.
    if (activeInHierarchy() != becameActive) return;
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        // A child that is itself switched off was inactive before and stays so. One that a
        // callback moved to another parent is no longer this object's concern.
        if (go.activeSelf_ && child->parent() == &transform_) go.PropagateActive(becameActive);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    handledCallbacks_ |= raw->callbacks();
    components_.push_back(std::move(component));
    // The per-pass lists are sorted by this number, so it is set before the component can be
    // enabled.
    raw->number_ = scenes_->RegisterComponent(raw);
    componentNumbers_.push_back(raw->number_);
    // On an inactive object both callbacks wait until PropagateActive reaches it.
    if (activeInHierarchy() && !destroying_) {
        raw->RunAwake();
        if (raw->enabled_ && activeInHierarchy()) raw->RunEnable();
    }
    return raw;
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        out = t->gameObject().name() + "/" + out;
    }
    return out;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Get().scenes().CreateObject(name, parent);
}

GameObject* GameObject::Instantiate(const Prefab& prefab, Transform* parent) {
    return prefab.Instantiate(parent);
}

void GameObject::Destroy(GameObject* object) {
    Engine::Get().scenes().Destroy(object);
}

void GameObject::Destroy(Component* component) {
    Engine::Get().scenes().Destroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    Engine::Get().scenes().MarkDontDestroyOnLoad(object);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    return Engine::Get().scenes().Find(nameOrPath, false);
}

GameObject* GameObject::FindIncludingInactive(const std::string& nameOrPath) {
    return Engine::Get().scenes().Find(nameOrPath, true);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return Engine::Get().scenes().FindWithTag(tag);
}

}  // namespace engine
