/*
 * Fetches the main-thread dispatcher as the component wakes.
 */
#include "startup/ZarvoGameSDK.h"

#include "startup/ZarvoMainThreadDispatcher.h"

namespace ZarvoFoundation {

// Instance() creates the dispatcher if none lives.
void ZarvoGameSDK::Awake() {
    _mainThreadDispatcher = ZarvoMainThreadDispatcher::Instance();
}

}  // namespace ZarvoFoundation
