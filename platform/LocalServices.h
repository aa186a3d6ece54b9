#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {
class TimeSource;
}

namespace platform {

class LocalServiceThread;
class MainThreadQueue;

// The engine system that keeps the local stand-in services moving. At the start of each frame
// it steps every attached service thread that runs in stepped mode to the current real time
// (again while one service's answer left another with work due), then drains every attached
// main-thread queue, so that what the services answered this frame reaches the game this frame.
//
// Nothing is owned: attach what lives at least as long as the attachment, detach before it dies.
class LocalServices : public engine::EngineSystem {
public:
    explicit LocalServices(const engine::TimeSource& time) : time_(time) {}

    void Attach(LocalServiceThread& thread);
    void Detach(LocalServiceThread& thread);
    void Attach(MainThreadQueue& queue);
    void Detach(MainThreadQueue& queue);

    // Steps the threads to `now`, then drains the queues (what PollEvents does each frame).
    void Update(double now);

    void PollEvents() override;

    // Rounds of stepping per frame at most: services that keep handing each other work due at
    // once would otherwise hold the frame forever.
    static constexpr int kMaxStepRounds = 64;

private:
    const engine::TimeSource& time_;
    std::vector<LocalServiceThread*> threads_;
    std::vector<MainThreadQueue*> queues_;
};

}  // namespace platform
