#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}

// Switches the seven layers of the scrolling background between sets of art, with NextBG /
// BackBG or the right and left arrow keys.
class BackgroundControl : public engine::Component {
public:
    static constexpr int kLayerCount = 7;

    // The set shown, from 0.
    int backgroundNum = 0;
    // Seven sprites per set, set after set: layer 0 first.
    std::vector<engine::Sprite> Layer_Sprites;
    // The layers: the scene objects "Layer_0" .. "Layer_6", found on the first frame.
    std::vector<engine::Ref<engine::GameObject>> Layer_Object =
        std::vector<engine::Ref<engine::GameObject>>(kLayerCount);
    // The last set; NextBG wraps from it to 0 and BackBG from 0 to it.
    int max_backgroundNum = 19;

    // Shows set backgroundNum: on layer 0, and on layers 1 to 6 and their first two children
    // (the tiling copies).
    void ChangeSprite();
    void NextBG();
    void BackBG();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "BackgroundControl"; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowOn(engine::GameObject* layer, size_t sprite, int copies);

    bool reportedMissing_ = false;
};
