#include "startup/ZarvoMainThreadDispatcher.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ZarvoFoundation {
namespace {

engine::Routine RunThenWaitAFrame(std::function<void()> action) {
    action();
    co_await engine::NextFrame();
}

}  // namespace

std::atomic<ZarvoMainThreadDispatcher*> ZarvoMainThreadDispatcher::s_instance{nullptr};

ZarvoMainThreadDispatcher::~ZarvoMainThreadDispatcher() {
    Forget();
}

ZarvoMainThreadDispatcher* ZarvoMainThreadDispatcher::Instance() {
    if (ZarvoMainThreadDispatcher* live = s_instance.load(std::memory_order_acquire)) return live;
    // Scene objects are made on the main thread only. A service thread finding none means the
    // dispatcher went with the scenes while that service still answered: the answer has
    // nowhere to go, and making an object from here would race the main thread.
    if (!engine::Engine::IsMainThread()) {
        engine::Log::Error(
            "ZarvoMainThreadDispatcher: asked for from another thread after it was gone; "
            "nothing is made and what that thread hands over is dropped");
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::Create("ZarvoMainThreadDispatcher");
    auto* dispatcher = go->AddComponent<ZarvoMainThreadDispatcher>();
    s_instance.store(dispatcher, std::memory_order_release);
    return dispatcher;
}

void ZarvoMainThreadDispatcher::Awake() {
    ZarvoMainThreadDispatcher* none = nullptr;
    s_instance.compare_exchange_strong(none, this, std::memory_order_acq_rel);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void ZarvoMainThreadDispatcher::Enqueue(engine::Routine routine) {
    // The game is closing: nothing queued now would ever run, and a service answering at this
    // point should have been stopped first.
    if (engine::Engine::ShuttingDown()) {
        engine::Log::Error(
            "ZarvoMainThreadDispatcher: work handed to the main thread while the game closes; "
            "dropped");
        return;
    }
    // The queue holds copyable actions; the routine rides along in a shared holder.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    std::lock_guard lock(_lock);
    _executionQueue.push_back([this, held] { StartCoroutine(std::move(*held)); });
}

void ZarvoMainThreadDispatcher::Enqueue(std::function<void()> action) {
    Enqueue(RunThenWaitAFrame(std::move(action)));
}

void ZarvoMainThreadDispatcher::Update() {
    // Starting a routine runs its first step at once, so each plain action runs right here
    // with the lock held. Items queued meanwhile, from this thread or another, run in this
    // same loop.
    for (;;) {
        std::lock_guard lock(_lock);
        if (_executionQueue.empty()) return;
        std::function<void()> next = std::move(_executionQueue.front());
        _executionQueue.pop_front();
        next();
    }
}

void ZarvoMainThreadDispatcher::OnDestroy() {
    Forget();
}

void ZarvoMainThreadDispatcher::Forget() {
    ZarvoMainThreadDispatcher* self = this;
    s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

}  // namespace ZarvoFoundation
