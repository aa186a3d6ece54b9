/*
 * Works out world poses on demand by walking up the parent chain; no world value is cached, so a
 * setter stores local values and tells the watchers. Changing the parent keeps three things in
 * step: the child's parent_, the parent's children_ and the watched counts of the ancestors.
 * NotifyWatchers() relies on those counts to skip subtrees, so code that relinks transforms must
 * move the counts too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

Vec2 Transform::TransformPoint(Vec2 local) const {
    // Scale, then rotation, then position, then the same for each ancestor. Local (1, 0) with
    // scale (2, 2), rotation 90 and position (5, 0) gives about (5, 2).
    Vec2 p = Vec2::Scale(local, localScale_).Rotated(localRotation_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // Undoes TransformPoint in reverse: the recursion peels off the root first, then this
    // transform's position, rotation and scale.
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = (p - localPosition_).Rotated(-localRotation_);
    // A zero scale cannot be inverted; that axis yields 0 instead of an infinity or NaN.
    return {localScale_.x != 0 ? p.x / localScale_.x : 0.0f,
            localScale_.y != 0 ? p.y / localScale_.y : 0.0f};
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    return local.Rotated(rotation());
}

Vec2 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    NotifyWatchers();
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
    NotifyWatchers();
}

Vec2 Transform::lossyScale() const {
    return parent_ ? Vec2::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Needs parent_ still set: the old ancestors lose this subtree's count here, and SetParent
    // adds it to the new ones.
    if (watchedInSubtree_ > 0) parent_->CountWatched(-watchedInSubtree_);
    parent_ = nullptr;
    owner_->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    // The world pose and active state are read before detaching, because they depend on the old
    // ancestors.
    Vec2 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedInSubtree_ > 0) parent_->CountWatched(watchedInSubtree_);
    }
    owner_->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // World scale 6 under a parent scale of 2 becomes local 3. Under a zero parent scale the
        // world value is stored as it is. This write notifies nobody itself; the call below covers
        // it.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    // Even with the world pose kept, what this subtree hangs from has changed.
    NotifyWatchers();
    owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::Find(const std::string& path) const {
    // For "a/b" the head is "a" and the rest "b"; a plain name is compared with direct children
    // only. If one child named "a" has no "b", the search goes on to the next "a".
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings: of three children, index
    // 3 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetWatcher(Watcher* watcher) {
    // Swapping one watcher for another gives 0, so the counts change only between having none and
    // having one.
    int delta = (watcher ? 1 : 0) - (watcher_ ? 1 : 0);
    watcher_ = watcher;
    if (delta != 0) CountWatched(delta);
}

void Transform::CountWatched(int delta) {
    for (Transform* t = this; t; t = t->parent_) {
        t->watchedInSubtree_ += delta;
        assert(t->watchedInSubtree_ >= 0);
    }
}

void Transform::NotifyWatchersBelow() {
    if (watcher_) watcher_->OnTransformChanged(*this);
    for (Transform* child : children_)
        child->NotifyWatchers();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the parent, so a transform is not its own child; SetParent tests that case
    // separately.
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
