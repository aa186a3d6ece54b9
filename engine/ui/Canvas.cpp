/*
 * Lays out, draws and hit-tests one UI hierarchy by walking its objects recursively. Draw brings
 * the layout up to date, takes the fade and clip of the ancestors from InheritedState and passes a
 * UiDrawState down DrawNode, which narrows it at CanvasGroups and RectMasks. Raycast starts from
 * the same inherited state but walks the tree backwards, so what is drawn last is asked first. A
 * nested Canvas ends the draw and hit walks, but not the layout walk. Awake enters each canvas in
 * a shared list, from which ActiveCanvasesTopFirst takes its order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// An absent clip means no limit, so an empty overlap has to stay a rectangle of zero size: spans 0
// to 100 and 150 to 200 give x0 150, x1 100 and width 0. Returning no clip there would let
// everything show.
std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& r) {
    if (!clip) return r;
    float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
    float x1 = std::min(clip->right(), r.right()), y1 = std::min(clip->bottom(), r.bottom());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool EnabledHere(const Component* c) {
    return c && c->enabled();
}

// Every awoken canvas, in creation order.
std::vector<Canvas*>& Listed() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

Canvas* Canvas::Create(const std::string& name, int sortingOrder) {
    RectTransform* rect = RectTransform::Create(name);
    rect->SetStretch();
    Canvas* canvas = rect->gameObject().AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

Canvas::~Canvas() {
    if (listed_) std::erase(Listed(), this);
}

void Canvas::Awake() {
    std::vector<Canvas*>& listed = Listed();
    // Canvases may awake in another order than they were created in, so the place is found by
    // number(). ActiveCanvasesTopFirst relies on this for canvases of equal sortingOrder.
    listed.insert(std::upper_bound(
                      listed.begin(), listed.end(), this,
                      [](const Canvas* a, const Canvas* b) { return a->number() < b->number(); }),
                  this);
    listed_ = true;
    // A root canvas always covers the reference canvas; a nested one keeps its layout.
    if (!gameObject().GetComponent<RectTransform>() && !transform().parent())
        RectTransform::Of(gameObject()).SetStretch();
}

RectTransform& Canvas::rectTransform() {
    return RectTransform::Of(gameObject());
}

void Canvas::UpdateLayout(bool activeOnly) {
    // The canvas's own rectangle first (it may sit inside another canvas), then top down.
    rectTransform().size();
    LayoutNode(gameObject(), true, activeOnly);
}

void Canvas::LayoutNode(GameObject& object, bool root, bool activeOnly) {
    if (activeOnly && !object.activeSelf()) return;
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return;  // not UI: nothing below it is laid out by this canvas
    if (!root) rect->LayoutFromParent();
    for (Transform* child : object.transform().children())
        LayoutNode(child->gameObject(), false, activeOnly);
}

UiDrawState Canvas::InheritedState(bool* blocksRaycasts) const {
    UiDrawState state;
    bool blocks = true;
    // The walk starts at the parent because DrawNode and RaycastNode apply the canvas's own group
    // and mask themselves. It goes on past any outer canvas to the topmost ancestor, so two
    // enclosing groups of alpha 0.5 give 0.25.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (auto* group = go.GetComponent<CanvasGroup>(); EnabledHere(group)) {
            state.alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
        auto* rect = go.GetComponent<RectTransform>();
        if (rect && EnabledHere(go.GetComponent<RectMask>()))
            state.clip = Intersect(state.clip, rect->ScreenBounds());
    }
    if (blocksRaycasts) *blocksRaycasts = blocks;
    return state;
}

void Canvas::Draw(RenderContext& ctx) {
    UpdateLayout();
    DrawNode(ctx, gameObject(), InheritedState(), true);
}

// The state is passed by value: what a group or mask changes here reaches this object's subtree
// but not its siblings.
void Canvas::DrawNode(RenderContext& ctx, GameObject& object, UiDrawState state, bool root) {
    if (!object.activeSelf()) return;
    if (!root && object.GetComponent<Canvas>()) return;  // draws itself, in its own order
    if (auto* group = object.GetComponent<CanvasGroup>(); EnabledHere(group))
        state.alpha *= group->alpha;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->enabled()) graphic->DrawGraphic(ctx, state);
    }
    for (Renderer* renderer : object.GetComponents<Renderer>()) {
        // The canvas is a Renderer too; its space() is Canvas, so this test keeps Draw from
        // calling itself.
        if (renderer->enabled() && renderer->space() == RenderSpace::InCanvas) renderer->Draw(ctx);
    }
    auto* rect = object.GetComponent<RectTransform>();
    // The clip narrows only after this object's own graphics are drawn, so a RectMask cuts its
    // children and not itself.
    if (rect && EnabledHere(object.GetComponent<RectMask>()))
        state.clip = Intersect(state.clip, rect->ScreenBounds());
    for (Transform* child : object.transform().children())
        DrawNode(ctx, child->gameObject(), state, false);
}

Graphic* Canvas::Raycast(Vec2 screen) {
    bool blocks = true;
    UiDrawState inherited = InheritedState(&blocks);
    if (!blocks || (inherited.clip && !inherited.clip->Contains(screen))) return nullptr;
    // A hidden panel takes no press: its layout waits until it is shown (every result of a
    // RectTransform brings its own layout up to date when asked).
    UpdateLayout(true);
    return RaycastNode(gameObject(), screen, true);
}

// The reverse of the draw order: later children (drawn on top) before earlier ones, every
// child before its parent.
Graphic* Canvas::RaycastNode(GameObject& object, Vec2 screen, bool root) {
    if (!object.activeSelf()) return nullptr;
    if (!root && object.GetComponent<Canvas>()) return nullptr;
    if (auto* group = object.GetComponent<CanvasGroup>();
        EnabledHere(group) && !group->blocksRaycasts)
        return nullptr;
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return nullptr;

    const bool masked = EnabledHere(object.GetComponent<RectMask>());
    // A point outside the mask rules out the children only; this object's own graphics are still
    // tested below, matching DrawNode.
    if (!masked || rect->ScreenBounds().Contains(screen)) {
        const auto& children = object.transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (Graphic* hit = RaycastNode((*it)->gameObject(), screen, false)) return hit;
        }
    }
    std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->enabled() || !g->raycastTarget) continue;
        Vec2 local;
        // The rectangle test comes first because HitsLocalPoint is promised a point inside it.
        if (!rect->ScreenToLocal(screen, local) || !rect->ContainsLocalPoint(local)) continue;
        if (g->HitsLocalPoint(local)) return g;
    }
    return nullptr;
}

std::vector<Canvas*> Canvas::ActiveCanvasesTopFirst() {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Listed()) {
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    }
    // The draw order (as Renderer2D sorts canvas renderers), reversed.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    // The stable sort leaves equal orders in creation order, and the reverse then puts the newer
    // one on top: A 0, B 5, C 0 sorts to A, C, B and comes back as B, C, A.
    std::reverse(canvases.begin(), canvases.end());
    return canvases;
}

}  // namespace engine
