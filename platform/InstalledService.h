#pragma once

#include <atomic>

namespace platform {

// Where the game finds the implementation of an outside-service interface chosen at start-up
// (a local stand-in, or a vendor bridge in a mobile build): InstalledService<IAnalyticsService>.
// The app installs one per interface and uninstalls it before it dies; callers look it up on
// each use and treat nullptr as "no service". Readable from any thread.
template <class Service>
class InstalledService {
public:
    InstalledService() = delete;

    // Returns the service installed before.
    static Service* Install(Service* service) {
        return slot_.exchange(service, std::memory_order_acq_rel);
    }
    static Service* Get() { return slot_.load(std::memory_order_acquire); }

private:
    static inline std::atomic<Service*> slot_{nullptr};
};

}  // namespace platform
