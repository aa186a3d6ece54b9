#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent, and the hierarchy.
// Rotation is in degrees, counter-clockwise.
class Transform {
public:
    // Hears that a watched transform's place in the world may have changed: its own position,
    // rotation, scale or parent, or an ancestor's (or its object's layer). Only notes the fact:
    // it runs inside the setter, so it must not change the hierarchy.
    class Watcher {
    public:
        virtual void OnTransformChanged(Transform& changed) = 0;

    protected:
        ~Watcher() = default;
    };

    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec2 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) {
        localPosition_ = p;
        NotifyWatchers();
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        NotifyWatchers();
    }
    Vec2 localScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) {
        localScale_ = s;
        NotifyWatchers();
    }
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }

    // World space.
    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales up the hierarchy.
    Vec2 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;  // rotation only

    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: a root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    // A descendant by name or by a path of names joined by "/".
    Transform* Find(const std::string& path) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;

    // At most one watcher per transform (null: none). A change reaches the watchers of the
    // changed transform and of all its descendants; subtrees without one cost nothing.
    void SetWatcher(Watcher* watcher);
    Watcher* watcher() const { return watcher_; }
    // Tells this transform's and its descendants' watchers, as a move would.
    void NotifyWatchers() {
        if (watchedInSubtree_ > 0) NotifyWatchersBelow();
    }

private:
    friend class SceneManager;
    void DetachFromParent();
    void NotifyWatchersBelow();
    // Adds `delta` to the watched counts of this transform and its ancestors.
    void CountWatched(int delta);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    Watcher* watcher_ = nullptr;
    int watchedInSubtree_ = 0;  // transforms with a watcher: this one and its descendants
};

}  // namespace engine
