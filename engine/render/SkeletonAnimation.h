#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/AnimationState.h"
#include "engine/render/Renderer.h"

namespace engine {

// A skeletal-animation stand-in: sprite parts posed by keyframe tracks from assets/anim/
// ("explosion" with "exp", "flag" with "xoay", "stickman" with "idle", "die", "death"...).
// Animation time advances in Update with game time x timeScale, also in headless runs, so
// completion events arrive the same way with or without a window.
class SkeletonAnimation : public Renderer {
public:
    // The skeleton (by name in `skeletonFile`), loaded when first needed.
    std::string skeletonName;
    std::string skeletonFile;  // empty: the shipped file
    // Multiplies the state's speed.
    float timeScale = 1.0f;
    Color color = Color::White();
    bool flipX = false;
    // A looping animation started when the component first wakes (empty: none).
    std::string startingAnimation;
    bool startingLoop = true;

    // Loads the named skeleton now; false (logged) when it cannot be found.
    bool Initialize(const std::string& skeleton, const std::string& file = {});
    bool valid() const { return state_.data() != nullptr; }

    AnimationState& state();
    TrackEntry* SetAnimation(int track, const std::string& animation, bool loop) {
        return state().SetAnimation(track, animation, loop);
    }
    TrackEntry* AddAnimation(int track, const std::string& animation, bool loop,
                             float delay = 0.0f) {
        return state().AddAnimation(track, animation, loop, delay);
    }
    bool HasAnimation(const std::string& animation);
    // The animation playing on a track, empty when none.
    std::string currentAnimation(int track = 0);

    // Advances by dt seconds (Update calls it with the frame's game time).
    void Advance(float dt);

    void Draw(RenderContext& ctx) override;
    const char* typeName() const override { return "SkeletonAnimation"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool EnsureLoaded();
    void ApplyStartingAnimation();
    bool startingApplied_ = false;
    AnimationState state_;
    bool loadTried_ = false;
    std::vector<AnimationState::PartPose> pose_;
};

}  // namespace engine
