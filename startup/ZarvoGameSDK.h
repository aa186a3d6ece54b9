#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZarvoFoundation {

class ZarvoMainThreadDispatcher;

// Stands in the start-up scene so that the main-thread dispatcher exists from the first frame,
// made on the main thread before any service thread can ask for it.
class ZarvoGameSDK : public engine::Component {
public:
    const char* typeName() const override { return "ZarvoGameSDK"; }

protected:
    void Awake() override;

private:
    engine::Ref<ZarvoMainThreadDispatcher> _mainThreadDispatcher;
};

}  // namespace ZarvoFoundation
