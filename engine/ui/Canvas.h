#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawState.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;

// The root of a UI hierarchy over the whole 1080 x 1920 reference canvas (see RectTransform
// for its two coordinate spaces). Each frame it lays its hierarchy out and draws it in order:
// a parent before its children, earlier siblings before later ones, so later siblings lie on
// top. Canvases are drawn after the world, lower sortingOrder first (then creation order);
// a Canvas inside another canvas's hierarchy draws its own subtree at its own sortingOrder.
class Canvas : public Renderer {
public:
    ~Canvas() override;

    // A new root object carrying a Canvas over the whole reference canvas.
    static Canvas* Create(const std::string& name, int sortingOrder = 0);

    RectTransform& rectTransform();

    RenderSpace space() const override { return RenderSpace::Canvas; }
    void Draw(RenderContext& ctx) override;

    // Lays out every RectTransform of the hierarchy, top down; with `activeOnly`, what is
    // hidden (an inactive object and all below it) is left until it is shown or asked about.
    void UpdateLayout(bool activeOnly = false);
    // The topmost graphic of this canvas that takes a press at this screen point: active,
    // enabled, a raycast target, under no CanvasGroup that lets presses through and inside
    // every RectMask above it. Null when none does.
    Graphic* Raycast(Vec2 screen);

    // What the ancestors of the canvas's object contribute (a nested canvas under a faded or
    // masked parent); the root canvas gets the defaults. `blocksRaycasts` false means nothing
    // of this canvas takes presses.
    UiDrawState InheritedState(bool* blocksRaycasts = nullptr) const;

    // Every active, enabled canvas, topmost first: the order presses are tested in. Canvases
    // keep a list of themselves, so a press does not look through every component.
    static std::vector<Canvas*> ActiveCanvasesTopFirst();

    const char* typeName() const override { return "Canvas"; }

protected:
    void Awake() override;

private:
    bool listed_ = false;  // in the list of canvases (from Awake on)
    void LayoutNode(GameObject& object, bool root, bool activeOnly);
    void DrawNode(RenderContext& ctx, GameObject& object, UiDrawState state, bool root);
    Graphic* RaycastNode(GameObject& object, Vec2 screen, bool root);
};

}  // namespace engine
