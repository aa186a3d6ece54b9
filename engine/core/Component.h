#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Collision2D.h"
#include "engine/core/ComponentCallbacks.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class FieldReader;
class GameObject;
class Transform;

// Behaviour attached to a game object, driven by the frame loop (see Engine::Frame for the
// order). Awake runs once when the object is first active; OnEnable / OnDisable whenever the
// component becomes active-and-enabled or stops being so; Start once before its first
// FixedUpdate or Update; OnDestroy when it is removed at the end of the frame it was destroyed in.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine at once until its first wait; it is resumed by the frame loop afterwards
    // and stops when this object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Its place in creation order among every component of the scene manager (from 1).
    uint64_t number() const { return number_; }
    // The frame-loop callbacks and physics messages its type overrides (ComponentCallbacks),
    // or all when unknown.
    uint16_t callbacks() const { return callbacks_; }
    void SetCallbacks(uint16_t callbacks);
    bool started() const { return started_; }
    // Destroy was called on it (or its object); it goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    // The type name used by prefabs and the tools.
    virtual const char* typeName() const { return ""; }

    // Takes the field values a data prefab gives this component. Runs after the whole prefab
    // tree exists (so references resolve) and before any of it wakes.
    virtual void ReadFields(const FieldReader& /*fields*/) {}

protected:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics messages, delivered after each step.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    // The lifecycle state the frame loop keeps.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void EnsureStarted();

    GameObject* owner_ = nullptr;
    uint64_t number_ = 0;
    uint16_t callbacks_ = ComponentCallbacks::kAll;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
};

}  // namespace engine
