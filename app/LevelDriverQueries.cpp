/*
 * Reports what the current level occupies on screen: the camera's view and a box for each active
 * object that draws or collides. The "level_bounds" query finds the level and the camera, then
 * Collect walks the object tree and merges the enabled renderers and colliders of one object into
 * one Extent. Parents come before their children in the list. Nothing is cached or changed, so the
 * answer holds for the moment of the call.
 */
#include "app/LevelDriverQueries.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/GameController.h"

using nlohmann::json;

namespace {

// A box that grows to take in points and boxes; empty until the first one.
struct Extent {
    // While this is false, `box` means nothing and must not be read.
    bool any = false;
    engine::Bounds2D box;

    void Add(engine::Vec2 p) {
        if (!any) {
            box = {p, p};
            any = true;
            return;
        }
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    // Two opposite corners are enough, because each point widens both axes on its own.
    void Add(const engine::Bounds2D& b) {
        Add(b.min);
        Add(b.max);
    }
};

json BoxJson(const engine::Bounds2D& b) {
    return {{"xMin", b.min.x}, {"yMin", b.min.y}, {"xMax", b.max.x}, {"yMax", b.max.y}};
}

// Where a renderer draws. Effects and skeletons have no fixed outline: their object's position
// stands for them.
void AddRenderer(const engine::Renderer& renderer, Extent& extent) {
    const engine::Transform& t = renderer.transform();
    // The sprite's centre and extents go in as they are, whereas tile cells and the points of a
    // line outside world space are local and pass through the transform first.
    if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&renderer)) {
        engine::Vec2 c = sprite->boundsCenter(), e = sprite->boundsExtents();
        extent.Add(engine::Bounds2D{c - e, c + e});
    } else if (auto* map = dynamic_cast<const engine::Tilemap*>(&renderer)) {
        for (const auto& [cell, tile] : map->cells()) {
            engine::Vec2 c = map->CellCenterLocal(cell), h = map->cellSize * 0.5f;
            extent.Add(t.TransformPoint(c - h));
            extent.Add(t.TransformPoint(c + h));
        }
    } else if (auto* line = dynamic_cast<const engine::LineRenderer*>(&renderer)) {
        for (engine::Vec2 p : line->positions()) {
            extent.Add(line->useWorldSpace ? p : t.TransformPoint(p));
        }
    }
    // Also covers a tilemap without cells and a line without points. The test looks at the
    // object's whole extent, so a box from an earlier component is kept and the position is not
    // added to it.
    if (!extent.any) extent.Add(t.position());
}

// Walks up from the object and puts each name in front, so a child B of A gives "A/B". The root's
// own name is left out, and the root itself gives an empty path.
std::string PathUnder(const engine::GameObject& go, const engine::GameObject& root) {
    std::string path;
    for (const engine::Transform* t = &go.transform(); t && &t->gameObject() != &root;
         t = t->parent()) {
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    }
    return path;
}

// Stopping at an inactive object also skips everything below it, which is right because its
// children cannot be active in the hierarchy either.
void Collect(engine::GameObject& go, const engine::GameObject& root, json& pieces) {
    if (!go.activeInHierarchy()) return;
    Extent extent;
    // allTriggers starts true and is narrowed by each collider, so it means something only
    // together with hasCollider; an object without colliders would otherwise pass as trigger-only.
    bool hasRenderer = false, hasCollider = false, allTriggers = true;
    json types = json::array();
    for (const auto& component : go.components()) {
        // Added before the enabled test, so "components" lists disabled ones too, while the box
        // and the flags come from enabled ones.
        types.push_back(component->typeName());
        if (!component->enabled()) continue;
        if (auto* renderer = dynamic_cast<const engine::Renderer*>(component.get())) {
            hasRenderer = true;
            AddRenderer(*renderer, extent);
        } else if (auto* collider = dynamic_cast<const engine::Collider2D*>(component.get())) {
            hasCollider = true;
            allTriggers = allTriggers && collider->isTrigger();
            extent.Add(collider->bounds());
        }
    }
    // A plain grouping object has no extent and gets no entry, but its children are still visited
    // below.
    if (extent.any) {
        json piece = BoxJson(extent.box);
        piece["path"] = PathUnder(go, root);
        piece["tag"] = go.tag();
        piece["renderer"] = hasRenderer;
        piece["collider"] = hasCollider;
        piece["triggerOnly"] = hasCollider && allTriggers;
        piece["components"] = types;
        pieces.push_back(piece);
    }
    for (engine::Transform* child : go.transform().children())
        Collect(child->gameObject(), root, pieces);
}

}  // namespace

void AddLevelDriverQueries(HeadlessDriver& driver) {
    driver.AddQuery("level_bounds", [](const json&, json& answer, std::string& error) {
        GameController* game = GameController::instance();
        // Either the controller or its level can be missing, for instance between levels; both
        // cases end in the same error.
        engine::GameObject* level = game ? game->currentLevelGO.get() : nullptr;
        engine::Camera2D* camera = engine::Camera2D::main();
        if (!level || !camera) {
            error = "no level on screen";
            return false;
        }
        engine::CameraView view = camera->view();
        // worldSize is the full width and height, so half of it on either side of the centre gives
        // the visible box.
        engine::Vec2 half = view.worldSize() * 0.5f;
        answer["view"] = BoxJson({view.center - half, view.center + half});
        answer["level"] = level->name();
        json pieces = json::array();
        // The level is both the start and the root of the paths, so a piece on the level object
        // itself has an empty "path".
        Collect(*level, *level, pieces);
        answer["pieces"] = pieces;
        return true;
    });
}
