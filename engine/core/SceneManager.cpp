/*
 * Owns the game objects, keeps the ordered component list and switches scenes, with removal
 * deferred. Destroy marks its target, stops its routines and queues it; FlushDestroyed later runs
 * the disable and destroy callbacks and frees the memory. EndOfFrame flushes first and then
 * performs the load that LoadScene queued, which clears out the old roots by the same path.
 * componentList_ and componentNumbers_ run in parallel, sorted by number, and may hold null slots
 * until a flush closes them up.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    DestroyAll();
}

SceneManager& SceneManager::Current() {
    return Engine::Get().scenes();
}

GameObject* SceneManager::CreateObject(const std::string& name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(name, *this));
    GameObject* raw = object.get();
    raw->scene_ = activeScene_;
    // owned_ decides lifetime; objectList_ holds the same objects in creation order, the order in
    // which Find and FindWithTag search.
    owned_.push_back(std::move(object));
    objectList_.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

uint64_t SceneManager::RegisterComponent(Component* component) {
    componentList_.push_back(component);
    // Numbers just grow, so componentNumbers_ stays sorted for the binary search in
    // ForgetComponent.
    componentNumbers_.push_back(++lastComponentNumber_);
    return lastComponentNumber_;
}

void SceneManager::ForgetComponent(uint64_t number) {
    auto it = std::lower_bound(componentNumbers_.begin(), componentNumbers_.end(), number);
    if (it != componentNumbers_.end() && *it == number) {
        Component*& entry = componentList_[static_cast<size_t>(it - componentNumbers_.begin())];
        if (entry) {
            passes_.Leave(*entry);
            ++forgottenComponents_;
        }
        // The slot is nulled rather than erased, so positions in both lists hold until
        // FlushDestroyed compacts them.
        entry = nullptr;
    }
}

void SceneManager::Destroy(GameObject* object) {
    // An object inside a subtree that is already marked is not queued again.
    if (!object || object->destroying_) return;
    // Mark the whole subtree so that no callback or routine of it runs again this frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroying_ = true;
        for (auto& c : go->components_) {
            Engine::Get().routines().StopAllOf(c.get());
        }
        for (Transform* child : go->transform().children())
            stack.push_back(&child->gameObject());
    }
    pendingObjects_.push_back(object);
}

void SceneManager::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    Engine::Get().routines().StopAllOf(component);
    pendingComponents_.push_back(component);
}

void SceneManager::MarkDontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only a root can be kept; keeping a child keeps its whole root, as the editors do.
    Transform* t = &object->transform();
    while (t->parent())
        t = t->parent();
    // LoadSceneNow reads this flag on roots alone.
    t->gameObject().dontDestroyOnLoad_ = true;
}

// For "Menu/Panel/Title" the head is "Menu" and Transform::Find gets "Panel/Title". The head may
// match an object at any depth, not just a root. A match whose target is missing, being destroyed
// or unsuitably inactive does not end the search.
GameObject* SceneManager::Find(const std::string& nameOrPath, bool includeInactive) const {
    size_t slash = nameOrPath.find('/');
    std::string head = nameOrPath.substr(0, slash);
    for (GameObject* go : objectList_) {
        if (go->destroying_ || go->name() != head) continue;
        GameObject* target = go;
        if (slash != std::string::npos) {
            Transform* t = go->transform().Find(nameOrPath.substr(slash + 1));
            target = t ? &t->gameObject() : nullptr;
        }
        if (target && !target->destroying_ && (includeInactive || target->activeInHierarchy())) {
            return target;
        }
    }
    return nullptr;
}

GameObject* SceneManager::FindWithTag(const std::string& tag) const {
    // Inactive objects are passed over; among several matches the one created first wins.
    for (GameObject* go : objectList_) {
        if (!go->destroying_ && go->activeInHierarchy() && go->tag() == tag) return go;
    }
    return nullptr;
}

void SceneManager::DestroyNow(GameObject* root) {
    // Callbacks first, parents before children, while the whole subtree still exists.
    std::vector<GameObject*> order{root};
    // Indexed, since order grows while it is walked; the result is breadth first.
    for (size_t i = 0; i < order.size(); ++i) {
        for (Transform* child : order[i]->transform().children()) {
            order.push_back(&child->gameObject());
        }
    }
    for (GameObject* go : order) {
        // A copy, so a callback that adds a component does not disturb the loops below.
        std::vector<Component*> comps;
        for (auto& c : go->components_)
            comps.push_back(c.get());
        for (Component* c : comps) {
            // Callbacks are paired: RunDisable needs an earlier enable and OnDestroy an earlier
            // awake. All components of this object are disabled before the first OnDestroy.
            if (c->enableCalled_) c->RunDisable();
        }
        for (Component* c : comps) {
            if (c->awoken_) c->OnDestroy();
        }
    }
    // A surviving parent must not keep a child pointer to freed memory.
    root->transform().DetachFromParent();
    // Reverse order frees children before their parents.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        RemoveObject(*it);
}

void SceneManager::RemoveObject(GameObject* object) {
    // Done while the object still exists, because passes_.Leave is given the component itself.
    for (uint64_t number : object->componentNumbers_)
        ForgetComponent(number);
    objectList_.erase(std::remove(objectList_.begin(), objectList_.end(), object),
                      objectList_.end());
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it != owned_.end()) owned_.erase(it);
}

void SceneManager::FlushDestroyed() {
    // A flush requested from a callback returns here; the outer loop picks up whatever was queued.
    if (flushing_) return;
    flushing_ = true;
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Taken out of the member first, because callbacks may queue more while this batch is
        // walked.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.destroying_) continue;  // goes with its object
            if (c->enableCalled_) c->RunDisable();
            if (c->awoken_) c->OnDestroy();
            auto& list = owner.components_;
            // Looked up after the callbacks, which may have changed the list.
            auto at =
                std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (at != list.end()) {
                // The owner's two vectors share positions, so the index found in one serves the
                // other.
                auto number = owner.componentNumbers_.begin() + (at - list.begin());
                ForgetComponent(*number);
                owner.componentNumbers_.erase(number);
                list.erase(at);
            }
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (GameObject* go : objects) {
            // A child whose root is also pending goes with the root.
            bool ancestorPending = false;
            // Destroy(child) followed by Destroy(root) queues both; the child is skipped here and
            // removed by DestroyNow(root).
            for (Transform* t = go->transform().parent(); t; t = t->parent()) {
                if (std::find(objects.begin(), objects.end(), &t->gameObject()) != objects.end()) {
                    ancestorPending = true;
                }
            }
            if (!ancestorPending &&
                std::find(objectList_.begin(), objectList_.end(), go) != objectList_.end()) {
                DestroyNow(go);
            }
        }
    }
    // Most frames destroy nothing: the list is closed up only when it has holes.
    if (forgottenComponents_ > 0) {
        // Closes the gaps in place and keeps the order: numbers 1, 2, 3 with the second slot empty
        // become 1, 3.
        size_t kept = 0;
        for (size_t i = 0; i < componentList_.size(); ++i) {
            if (!componentList_[i]) continue;
            componentList_[kept] = componentList_[i];
            componentNumbers_[kept] = componentNumbers_[i];
            ++kept;
        }
        componentList_.resize(kept);
        componentNumbers_.resize(kept);
        forgottenComponents_ = 0;
    }
    flushing_ = false;
}

void SceneManager::EndOfFrame() {
    FlushDestroyed();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before the load, so that a LoadScene call made by the builder waits for the next
        // EndOfFrame.
        pendingScene_ = -1;
        LoadSceneNow(index);
    }
}

void SceneManager::DestroyAll() {
    // Unlike a scene load, this takes the objects marked to survive loads as well.
    std::vector<GameObject*> roots;
    for (GameObject* go : objectList_) {
        if (!go->transform().parent()) roots.push_back(go);
    }
    for (GameObject* go : roots)
        Destroy(go);
    FlushDestroyed();
}

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
    // Registering a build index again replaces its entry, so an index has at most one.
    std::erase_if(scenes_,
                  [buildIndex](const SceneEntry& e) { return e.buildIndex == buildIndex; });
    scenes_.push_back({buildIndex, std::move(name), std::move(build)});
}

bool SceneManager::HasScene(int buildIndex) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [buildIndex](const SceneEntry& e) { return e.buildIndex == buildIndex; });
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + ": no scene has this build index");
        return false;
    }
    // Just noted here, since the caller may belong to the scene being replaced; a later call in
    // the same frame wins.
    pendingScene_ = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [buildIndex](const SceneEntry& e) {
        return e.buildIndex == buildIndex;
    });
    if (it == scenes_.end()) {
        Log::Error("Scene " + std::to_string(buildIndex) + ": no scene has this build index");
        return false;
    }
    std::vector<GameObject*> roots;
    for (GameObject* go : objectList_) {
        if (!go->transform().parent() && !go->dontDestroyOnLoad_) roots.push_back(go);
    }
    for (GameObject* go : roots)
        Destroy(go);
    FlushDestroyed();
    // Set before the builder runs, because CreateObject stamps each new object with activeScene_.
    activeScene_ = buildIndex;
    SceneBuilder build = it->build;  // the builder may register scenes itself
    if (build) build();
    return true;
}

std::string SceneManager::activeSceneName() const {
    for (const auto& e : scenes_) {
        if (e.buildIndex == activeScene_) return e.name;
    }
    // Reached when no registered scene has the active index.
    return "";
}

}  // namespace engine
