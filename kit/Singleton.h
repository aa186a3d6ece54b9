#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tools/Debug.h"

namespace Kestrin {

// Base of the scene components of which one lives at a time. T is the derived component:
//
//     class LanguageManager : public Kestrin::Singleton<LanguageManager> { ... };
//
// The first T to wake is recorded; a later T woken on another object destroys that whole
// object, so a scene loaded twice (or a manager placed twice) keeps the one already running.
// The record is a weak reference: it empties when the recorded component is destroyed.
template <class T>
class Singleton : public engine::Component {
public:
    // The recorded instance. When none is recorded (or it is gone) this is an error of the
    // scene's set-up: it is logged, and a T found in the loaded scenes (active or not) is
    // recorded instead, possibly none.
    static T* Instant() {
        if (T* live = Record().get()) return live;
        Debug::LogError("==> Singleton doesnt exist!!! <==");
        Record().reset(engine::GameObject::FindObjectOfType<T>(true));
        return Record().get();
    }

    // The recorded instance without logging or searching; null when none is recorded.
    static T* Recorded() { return Record().get(); }

protected:
    // A derived component extending this calls it first and stops when it returns with its
    // object being destroyed (gameObject().isDestroying()).
    void Awake() override {
        T* live = Record().get();
        if (live && &live->gameObject() != &gameObject()) {
            engine::GameObject::Destroy(&gameObject());
            return;
        }
        // Another T on the same object leaves the record alone; a fresh record takes this one.
        if (!live) Record().reset(static_cast<T*>(this));
    }

private:
    // Made on first use and never destroyed: a scene torn down by another static's destructor
    // at exit may still ask for it, after statics made before it are gone.
    static engine::Ref<T>& Record() {
        static auto* record = new engine::Ref<T>();
        return *record;
    }
};

}  // namespace Kestrin
