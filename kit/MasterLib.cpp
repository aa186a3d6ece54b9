/*
 * Starts the libraries found on the root's child objects and reports when they are ready. Awake
 * records the instance, finds the root and may start them itself; otherwise a caller uses
 * InitChildLib, which picks one of two ways. In order, an OrderedStart chain moves on from each
 * ready-callback; all at once, the callbacks fill _doneLib and a coroutine polls its size.
 */
#include "kit/MasterLib.h"

#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "kit/IChildLib.h"
#include "kit/Kestrin3rdLib.h"
#include "tools/Debug.h"

namespace Kestrin {
namespace {

// The first component that implements IChildLib wins; others on the same object are not started.
IChildLib* ChildLibOf(engine::GameObject& object) {
    for (engine::Component* component : object.GetComponents<engine::Component>()) {
        if (auto* lib = dynamic_cast<IChildLib*>(component)) return lib;
    }
    return nullptr;
}

// The libraries still to start one after another. Each ready-callback holds the chain until it
// is called; a second call of the same callback starts nothing more.
struct OrderedStart : std::enable_shared_from_this<OrderedStart> {
    std::deque<engine::Ref<engine::GameObject>> queue;
    std::function<void()> done;

    void Next() {
        while (!queue.empty()) {
            engine::Ref<engine::GameObject> object = queue.front();
            // Removed before Init, because a library that reports ready at once re-enters Next
            // from inside that call and must find the following one in front.
            queue.pop_front();
            // An object destroyed meanwhile is passed over.
            IChildLib* lib = object ? ChildLibOf(*object) : nullptr;
            if (!lib) continue;
            auto called = std::make_shared<bool>(false);
            // The callback's shared pointer keeps the chain alive after InitInOrder has returned,
            // so the chain must be owned by a shared_ptr. A library that does not report ready
            // holds back the rest and the done callback.
            lib->Init([self = shared_from_this(), called] {
                if (*called) return;
                *called = true;
                self->Next();
            });
            return;
        }
        if (done) done();
    }
};

}  // namespace

MasterLib::~MasterLib() {
    // A later MasterLib may have taken over the record in Awake; destroying the older one must not
    // clear it.
    if (instant_.get() == this) instant_.reset();
}

void MasterLib::Awake() {
    instant_.reset(this);
    Pellor3RdLib.reset(gameObject().GetComponentInParent<Kestrin3rdLib>());
    if (Kestrin3rdLib* root = Pellor3RdLib.get(); root && root->isAutoInit()) {
        InitChildLib([] { Debug::Log("=====> Init done all! <====="); });
    }
}

void MasterLib::InitChildLib(std::function<void()> onAllInitDone) {
    if (_isInitByOrder) {
        InitInOrder(std::move(onAllInitDone));
    } else {
        InitAllAtOnce(std::move(onAllInitDone));
    }
}

void MasterLib::InitInOrder(std::function<void()> onAllInitDone) {
    auto chain = std::make_shared<OrderedStart>();
    chain->done = std::move(onAllInitDone);
    if (Kestrin3rdLib* root = Pellor3RdLib.get()) {
        for (const engine::Ref<engine::GameObject>& child : root->ChildLibs()) {
            if (child && ChildLibOf(*child)) chain->queue.push_back(child);
        }
    }
    // With no root or no libraries the queue is empty and the done callback runs right here.
    chain->Next();
}

void MasterLib::InitAllAtOnce(std::function<void()> onAllInitDone) {
    Kestrin3rdLib* root = Pellor3RdLib.get();
    const std::vector<engine::Ref<engine::GameObject>> children =
        root ? root->ChildLibs() : std::vector<engine::Ref<engine::GameObject>>{};
    Debug::Log("Pellor3RdLib ========== " + std::to_string(children.size()));
    for (const engine::Ref<engine::GameObject>& child : children) {
        engine::GameObject* object = child.get();
        if (!object) continue;
        IChildLib* lib = ChildLibOf(*object);
        if (!lib) continue;
        try {
            // The weak reference makes a ready report that arrives after this component is
            // destroyed do nothing.
            lib->Init([self = engine::Ref<MasterLib>(this), child] {
                if (self) self->_doneLib.push_back(child);
            });
        } catch (const std::exception& e) {
            Debug::LogError("==> Init child lib " + object->name() + " error: " + e.what() +
                            " <==");
        }
    }
    const size_t expected = children.size();
    // The lambda captures nothing: its arguments are copied into the coroutine's frame, whereas
    // captures would die with the temporary lambda at the first suspension.
    StartCoroutine(
        [](MasterLib* self, size_t expected, std::function<void()> done) -> engine::Routine {
            while (self->_doneLib.size() < expected)
                co_await engine::NextFrame();
            if (done) done();
        }(this, expected, std::move(onAllInitDone)));
}

}  // namespace Kestrin
