/*
 * Shows one set of art at a time on the layers of the background. The sets lie end to end in a
 * single flat list, so the set number is turned into the index of its first sprite and each layer
 * adds its own number to that. Start finds the layer objects and shows the first set; after that
 * the arrow keys or NextBG and BackBG change the number and redraw every layer.
 */
#include "shop/BackgroundControl.h"

#include <string>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

// Each number falls back to its present value when the field is absent, and the sprite list is
// replaced only when the field is there, so defaults survive a partial description.
void BackgroundControl::ReadFields(const engine::FieldReader& f) {
    backgroundNum = f.Int("backgroundNum", backgroundNum);
    max_backgroundNum = f.Int("max_backgroundNum", max_backgroundNum);
    if (f.Has("Layer_Sprites")) {
        Layer_Sprites.clear();
        for (const std::string& name : f.StringList("Layer_Sprites")) {
            Layer_Sprites.push_back(engine::SpriteLibrary::Shared().Find(name));
        }
    }
}

void BackgroundControl::Start() {
    for (int i = 0; i < kLayerCount; ++i) {
        Layer_Object[static_cast<size_t>(i)].reset(
            engine::GameObject::Find("Layer_" + std::to_string(i)));
    }
    ChangeSprite();
}

void BackgroundControl::Update() {
    if (engine::Input::GetKeyDown("Right")) NextBG();
    if (engine::Input::GetKeyDown("Left")) BackBG();
}

void BackgroundControl::ChangeSprite() {
    // Set 2 starts at 2 * 7 = 14 and uses sprites 14 to 20. A negative number is treated as set 0,
    // since the cast to size_t would otherwise make it huge.
    const size_t first = static_cast<size_t>(backgroundNum < 0 ? 0 : backgroundNum) * kLayerCount;
    ShowOn(Layer_Object[0].get(), first, 0);
    for (size_t i = 1; i < static_cast<size_t>(kLayerCount); ++i) {
        ShowOn(Layer_Object[i].get(), first + i, 2);
    }
}

void BackgroundControl::ShowOn(engine::GameObject* layer, size_t sprite, int copies) {
    if (!layer) return;
    if (sprite >= Layer_Sprites.size()) {
        // Reported once per component, so an incomplete set does not log again for each layer and
        // each switch.
        if (!reportedMissing_) {
            engine::Log::Error("BackgroundControl on '" + gameObject().path() + "': set " +
                               std::to_string(backgroundNum) + " has no sprite " +
                               std::to_string(sprite) + "; layers without art keep theirs");
            reportedMissing_ = true;
        }
        return;
    }
    auto show = [&](engine::GameObject& go) {
        if (auto* art = go.GetComponent<engine::SpriteRenderer>())
            art->SetSprite(Layer_Sprites[sprite]);
    };
    show(*layer);
    engine::Transform& t = layer->transform();
    // A layer with fewer children than copies just has those it owns changed.
    for (int c = 0; c < copies && c < t.childCount(); ++c)
        show(t.GetChild(c)->gameObject());
}

void BackgroundControl::NextBG() {
    backgroundNum += 1;
    // With the default last set 19, stepping on from 19 gives 20 and wraps to 0.
    if (backgroundNum > max_backgroundNum) backgroundNum = 0;
    ChangeSprite();
}

void BackgroundControl::BackBG() {
    backgroundNum -= 1;
    if (backgroundNum < 0) backgroundNum = max_backgroundNum;
    ChangeSprite();
}
