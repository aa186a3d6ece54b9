#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace platform {

class LocalStoreService;

// What the local store stand-in puts on the screen: while a review flow runs, a small "rate on
// the store" dialog over the whole game (its own canvas, above the advert overlay), answered by
// its two buttons. Each frame it follows what the service shows now (a thread-safe read). The
// service must outlive the overlay.
class StoreDialogOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 30001;

    // Makes the overlay: a root object kept across scenes, with its canvas.
    static StoreDialogOverlay* Create(LocalStoreService* store);

    const char* typeName() const override { return "StoreDialogOverlay"; }

protected:
    void Update() override;

private:
    void Build(engine::Transform& canvas);

    LocalStoreService* store_ = nullptr;
    engine::GameObject* reviewDialog_ = nullptr;
};

}  // namespace platform
