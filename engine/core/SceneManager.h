#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentPasses.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Owns every game object, keeps the components in creation order for the frame loop, removes
// destroyed objects at the end of the frame, and loads scenes by build index. A scene is a
// function that builds its objects in code (levels and templates come from prefabs instead).
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scene manager of the running engine.
    static SceneManager& Current();

    GameObject* CreateObject(const std::string& name, Transform* parent);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void MarkDontDestroyOnLoad(GameObject* object);

    // Every live object (destroyed ones until the end of their frame), in creation order.
    const std::vector<GameObject*>& objects() const { return objectList_; }
    // Every live component in creation order; entries of destroyed components are null until
    // the end of the frame.
    const std::vector<Component*>& components() const { return componentList_; }
    size_t objectCount() const { return objectList_.size(); }
    // What Destroy was called on and goes at the end of the frame: objects (each with all its
    // descendants) and single components.
    const std::vector<GameObject*>& pendingDestroyObjects() const { return pendingObjects_; }
    const std::vector<Component*>& pendingDestroyComponents() const { return pendingComponents_; }

    GameObject* Find(const std::string& nameOrPath, bool includeInactive) const;
    GameObject* FindWithTag(const std::string& tag) const;

    using SceneBuilder = std::function<void()>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
    bool HasScene(int buildIndex) const;
    // Loads at the end of the current frame; everything not kept by DontDestroyOnLoad goes.
    // Returns false (with a logged error) for an unknown build index.
    bool LoadScene(int buildIndex);
    // Loads at once (start-up, tests): do not call from inside a component callback.
    bool LoadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;

    // End of frame: removes destroyed objects and components, then loads a pending scene.
    void EndOfFrame();
    // Destroys everything at once (engine shutdown).
    void DestroyAll();

    // Called by GameObject. The number names the component's entry in components().
    uint64_t RegisterComponent(Component* component);
    // The number the next component will get minus one: every live component has one at most this.
    uint64_t lastComponentNumber() const { return lastComponentNumber_; }
    // The frame loop's lists of components with work in each pass.
    ComponentPasses& passes() { return passes_; }
    const ComponentPasses& passes() const { return passes_; }

private:
    void FlushDestroyed();
    void RemoveObject(GameObject* object);
    void DestroyNow(GameObject* root);
    // Empties the entry of the component with this number (compacted at the end of the flush).
    void ForgetComponent(uint64_t number);

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectList_;
    std::vector<Component*> componentList_;
    // The number of each entry of componentList_: they only grow, so an entry is found by
    // halving, however many components there are.
    std::vector<uint64_t> componentNumbers_;
    uint64_t lastComponentNumber_ = 0;
    size_t forgottenComponents_ = 0;  // entries of componentList_ emptied since the last flush
    ComponentPasses passes_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder build;
    };
    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool flushing_ = false;
};

}  // namespace engine
