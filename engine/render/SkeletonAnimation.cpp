/*
 * Poses and draws a hierarchy of sprites for one object. The skeleton is loaded on demand through
 * EnsureLoaded, and state_ holds both its data and the playback position. Update only moves time
 * on through Advance, while Draw samples the state into pose_, chains each part's transform onto
 * its parent's and submits the quads in draw order. Nothing advances or draws until state_ has
 * data.
 */
#include "engine/render/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {

// A 2D affine map: p' = origin + x * p.x + y * p.y.
struct Affine {
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 origin{};

    Vec2 Apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
    Vec2 ApplyDirection(Vec2 d) const { return x * d.x + y * d.y; }
    // The axes carry rotation and scale together: scale (2, 3) gives an x axis of length 2 and a y
    // axis of length 3 at any angle. Draw reads the scale back from those lengths.
    static Affine Make(Vec2 position, float degrees, Vec2 scale) {
        Affine a;
        a.x = Vec2{scale.x, 0.0f}.Rotated(degrees);
        a.y = Vec2{0.0f, scale.y}.Rotated(degrees);
        a.origin = position;
        return a;
    }
    // The result applies `local` first, then this map. Only the origin goes through Apply, since
    // axes are directions and must not pick up the translation.
    Affine Then(const Affine& local) const {  // this x local
        Affine r;
        r.x = ApplyDirection(local.x);
        r.y = ApplyDirection(local.y);
        r.origin = Apply(local.origin);
        return r;
    }
};

}  // namespace

bool SkeletonAnimation::Initialize(const std::string& skeleton, const std::string& file) {
    skeletonName = skeleton;
    skeletonFile = file;
    // Lets a new name be tried after an earlier load failed; the same file and name would still
    // get the failure cached by SkeletonData::Load.
    loadTried_ = false;
    return EnsureLoaded();
}

bool SkeletonAnimation::EnsureLoaded() {
    if (state_.data()) return true;
    if (loadTried_) return false;
    // Set before the attempt, so a failed load is not repeated, and logged, on every later call.
    loadTried_ = true;
    if (skeletonName.empty()) {
        Log::Error("SkeletonAnimation on " + gameObject().name() + ": no skeleton name set");
        return false;
    }
    auto data = SkeletonData::Load(
        skeletonFile.empty() ? SkeletonData::DefaultFile() : skeletonFile, skeletonName);
    if (!data) return false;
    state_.SetData(std::move(data));
    return true;
}

AnimationState& SkeletonAnimation::state() {
    EnsureLoaded();
    return state_;
}

bool SkeletonAnimation::HasAnimation(const std::string& animation) {
    return EnsureLoaded() && state_.data()->FindClip(animation) != nullptr;
}

std::string SkeletonAnimation::currentAnimation(int track) {
    const TrackEntry* e = state().GetCurrent(track);
    return e ? e->animation : std::string();
}

void SkeletonAnimation::Awake() {
    ApplyStartingAnimation();
}

// A prefab sets the fields before Awake; code that adds the component sets them after, so
// Start tries again.
void SkeletonAnimation::Start() {
    ApplyStartingAnimation();
}

void SkeletonAnimation::ApplyStartingAnimation() {
    // The order of the tests matters: with no starting animation yet, Awake returns before
    // EnsureLoaded and does not use up the single load attempt that Start may need. An animation
    // already on track 0 is kept.
    if (startingApplied_ || startingAnimation.empty() || !EnsureLoaded()) return;
    startingApplied_ = true;
    if (!state_.GetCurrent(0)) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Update() {
    Advance(Engine::Get().clock().deltaTime());
}

void SkeletonAnimation::Advance(float dt) {
    if (!state_.data()) return;
    state_.Update(dt * timeScale);
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
    if (!state_.data() || color.a <= 0.0f) return;
    float skeletonAlpha = 1.0f;
    state_.Apply(pose_, skeletonAlpha);
    const float alpha = color.a * skeletonAlpha;
    if (alpha <= 0.0f) return;
    const auto& parts = state_.data()->parts();

    const Transform& t = transform();
    Affine root = Affine::Make(t.position(), t.rotation(), t.lossyScale());
    // Mirrors inside the object's own axes, before its rotation: a root part at x = 3 moves to x =
    // -3.
    if (flipX) root = root.Then(Affine::Make({}, 0.0f, {-1.0f, 1.0f}));
    std::vector<Affine> world(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& p = pose_[i];
        Affine local = Affine::Make(p.position, p.rotation, p.scale);
        // One pass is enough because a parent's index is lower than its child's, so world[parent]
        // is already filled.
        world[i] = (parts[i].parent >= 0 ? world[parts[i].parent] : root).Then(local);
    }
    std::vector<int> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return parts[a].order < parts[b].order; });
    for (int i : order) {
        const auto& p = pose_[i];
        if (p.sprite.empty() || p.alpha <= 0.0f) continue;
        Sprite sprite = ctx.sprites.Find(p.sprite);
        if (!sprite) continue;
        const Affine& m = world[i];
        const Vec2 size = sprite.size(), pivot = sprite.pivot();
        const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
        const float x1 = x0 + size.x, y1 = y0 + size.y;
        // The longer side in world units, for choosing a texture by its size in output pixels: a 2
        // x 1 sprite under axes of length 1.5 gives 3.
        const float stretch = std::max(m.x.Length() * size.x, m.y.Length() * size.y);
        TextureId texture = ctx.SpriteTexture(sprite, stretch * ctx.outputPixelsPerUnit());
        const Vec2 corners[4] = {m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0}),
                                 m.Apply({x0, y0})};
        Color c = color;
        c.a = alpha * p.alpha;
        ctx.SubmitWorldQuad(texture, corners, c);
    }
}

}  // namespace engine
