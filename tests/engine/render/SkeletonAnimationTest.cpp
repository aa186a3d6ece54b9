/*
 * Checks skeleton parsing, track playback in AnimationState and the SkeletonAnimation component
 * that drives it. The state-level cases share a fixture that parses one inline skeleton, step it
 * with Update and read the mixed result back through Pose. The component cases create a GameObject
 * and let engine time pass through Frames or Seconds instead. Failures are judged by counting
 * logged errors, which relies on the history being cleared before each case.
 */
#include "engine/render/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using render_test::ErrorsContaining;

// Keyed y values are offsets from the part's rest y, so the eye, resting at 1.0, reaches 3.0 at
// the end of "blink". The "step" on nod's first key holds 0 until 0.25 s and then jumps to -1 with
// no ramp.
const char* kSkeletons = R"({"skeletons": {"blink": {
    "parts": [{"name": "root"}, {"name": "eye", "sprite": "eye_open", "parent": "root", "y": 1.0}],
    "animations": {
        "blink": {"duration": 0.4, "timelines": [
            {"part": "eye", "property": "sprite", "keys": [[0, "eye_open"], [0.2, "eye_shut"]]},
            {"part": "eye", "property": "y", "keys": [[0, 0], [0.4, 2]]},
            {"property": "alpha", "keys": [[0, 1], [0.4, 0]]}]},
        "spin": {"duration": 1.0, "timelines": [
            {"part": "root", "property": "rotation", "keys": [[0, 0], [1, 360]]}]},
        "nod": {"duration": 0.5, "timelines": [
            {"part": "eye", "property": "y", "keys": [[0, 0, "step"], [0.25, -1]]}]}
    }}}})";

class SkeletonAnimationTest : public testing_support::EngineFixture {
protected:
    SkeletonAnimationTest() {
        Log::ClearHistory();
        data_ = SkeletonData::Parse(kSkeletons, "blink", "test.json");
        state_.SetData(data_);
    }
    // Mixes all tracks into a fresh pose and returns one part of it; index 0 is the root and 1 the
    // eye. It also stores the skeleton's alpha in lastAlpha_, so a test must call Pose after its
    // last Update and before reading lastAlpha_.
    AnimationState::PartPose Pose(int part) {
        std::vector<AnimationState::PartPose> pose;
        float alpha;
        state_.Apply(pose, alpha);
        lastAlpha_ = alpha;
        return pose.at(part);
    }

    std::shared_ptr<const SkeletonData> data_;
    AnimationState state_;
    float lastAlpha_ = 1.0f;
};

TEST_F(SkeletonAnimationTest, KeysInterpolateAndSpriteFramesStep) {
    ASSERT_TRUE(data_);
    state_.SetAnimation(0, "blink", false);
    state_.Update(0.1f);
    EXPECT_EQ(Pose(1).sprite, "eye_open");
    EXPECT_NEAR(Pose(1).position.y, 1.0f + 0.5f, 1e-4f);  // rest 1 plus half of 0..2
    EXPECT_NEAR(lastAlpha_, 0.75f, 1e-4f);
    // Total time is now 0.25 s, past the sprite key at 0.2. Sprites switch at their key and are
    // not blended, while y and alpha run linearly between keys.
    state_.Update(0.15f);
    EXPECT_EQ(Pose(1).sprite, "eye_shut");
    state_.Update(1.0f);  // past the end: the last pose holds
    EXPECT_NEAR(Pose(1).position.y, 3.0f, 1e-4f);
    EXPECT_NEAR(lastAlpha_, 0.0f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, OnceCompletesOnceLoopCompletesEveryLoop) {
    int onceDone = 0, loopsDone = 0;
    TrackEntry* once = state_.SetAnimation(0, "blink", false);
    once->onComplete.Add([&](const TrackEntry&) { ++onceDone; });
    TrackEntry* loop = state_.SetAnimation(1, "spin", true);
    loop->onComplete.Add([&](const TrackEntry&) { ++loopsDone; });
    // Blink ends once at 0.4 s. Spin wraps at 1 s and 2 s, then stands halfway through its third
    // turn, at 180 degrees. One step turns it by 3.6 degrees, so the tolerance of 1 absorbs summed
    // float error but not a lost step.
    for (int i = 0; i < 250; ++i)
        state_.Update(0.01f);  // 2.5 s
    EXPECT_EQ(onceDone, 1);
    EXPECT_EQ(loopsDone, 2);
    EXPECT_TRUE(state_.GetCurrent(0)->finished);
    EXPECT_NEAR(Pose(0).rotation, 180.0f, 1.0f);
}

TEST_F(SkeletonAnimationTest, AddedAnimationsWaitForTheCurrentToComplete) {
    std::vector<std::string> completed;
    state_.onComplete.Add([&](int, const TrackEntry& e) { completed.push_back(e.animation); });
    state_.SetAnimation(0, "blink", false);
    // The delay counts from blink's end at 0.4 s, so spin is due at 0.5 s. The checks fall at 0.3,
    // 0.45 and 0.56 s: playing, finished but still held, and replaced.
    state_.AddAnimation(0, "spin", true, 0.1f);
    state_.Update(0.3f);
    EXPECT_EQ(state_.GetCurrent(0)->animation, "blink");
    state_.Update(0.15f);  // blink completes
    EXPECT_EQ(state_.GetCurrent(0)->animation, "blink");
    state_.Update(0.11f);  // and the delay passes
    EXPECT_EQ(state_.GetCurrent(0)->animation, "spin");
    EXPECT_EQ(completed, std::vector<std::string>{"blink"});
    // On an empty track an added animation starts at once.
    state_.AddAnimation(2, "nod", false);
    EXPECT_EQ(state_.GetCurrent(2)->animation, "nod");
}

TEST_F(SkeletonAnimationTest, HigherTracksOverrideWhatTheyKey) {
    state_.SetAnimation(0, "blink", false);
    state_.SetAnimation(1, "nod", false);
    // At 0.3 s blink alone would put the eye at 1 + 1.5 = 2.5. Track 1 replaces that offset with
    // -1 rather than adding to it, which gives 0.
    state_.Update(0.3f);
    EXPECT_NEAR(Pose(1).position.y, 0.0f, 1e-4f) << "rest 1, nod's step to -1 wins over blink";
    EXPECT_EQ(Pose(1).sprite, "eye_shut") << "what nod does not key stays blink's";
}

TEST_F(SkeletonAnimationTest, AListenerMayReplaceTheAnimationThatCompleted) {
    // The callback swaps out the very entry it was handed. The state has to keep that entry alive
    // until the callback returns, or the second read of e would touch freed memory.
    state_.SetAnimation(0, "blink", false)->onComplete.Add([&](const TrackEntry& e) {
        EXPECT_EQ(e.animation, "blink");
        state_.SetAnimation(0, "spin", true);
        EXPECT_EQ(e.animation, "blink") << "the completed entry is still alive";
    });
    state_.Update(0.5f);
    EXPECT_EQ(state_.GetCurrent(0)->animation, "spin");
}

TEST_F(SkeletonAnimationTest, UnknownNamesAndBadFilesAreLoggedAndRefused) {
    // An unknown name yields null, so chaining onComplete straight onto SetAnimation is only valid
    // for names the skeleton has.
    EXPECT_EQ(state_.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(ErrorsContaining("\"dance\""), 1);
    EXPECT_EQ(SkeletonData::Parse("{", "x", "bad.json"), nullptr);
    EXPECT_EQ(ErrorsContaining("bad.json"), 1);
    EXPECT_EQ(
        SkeletonData::Parse(R"({"skeletons": {"x": {"parts": [{"name": "a", "parent": "b"}]}}})",
                            "x", "orphan.json"),
        nullptr);
    EXPECT_EQ(ErrorsContaining("parent \"b\""), 1);
    EXPECT_EQ(SkeletonData::Parse(R"({"skeletons": {"x": {"parts": [], "animations":
        {"a": {"duration": 1, "timelines": [{"part": "nope", "property": "x", "keys": [[0, 1]]}]}}}}})",
                                  "x", "nopart.json"),
              nullptr);
    EXPECT_EQ(ErrorsContaining("nopart.json"), 1);
}

TEST_F(SkeletonAnimationTest, ShippedSkeletonsHaveTheAnimationsTheGameNames) {
    struct Case {
        const char* skeleton;
        std::vector<std::string> animations;
    };
    for (const Case& c : {Case{"explosion", {"exp"}}, Case{"flag", {"xoay", "idle"}},
                          Case{"stickman", {"idle", "wave", "die", "death"}}}) {
        auto* s = GameObject::Create(c.skeleton)->AddComponent<SkeletonAnimation>();
        ASSERT_TRUE(s->Initialize(c.skeleton)) << c.skeleton;
        for (const auto& a : c.animations)
            EXPECT_TRUE(s->HasAnimation(a)) << c.skeleton << " " << a;
    }
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(SkeletonAnimationTest, TheComponentPlaysOnGameTimeWithItsTimeScale) {
    auto* s = GameObject::Create("boom")->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(s->Initialize("explosion"));
    s->timeScale = 2.0f;
    int done = 0;
    s->SetAnimation(0, "exp", false)->onComplete.Add([&](const TrackEntry&) { ++done; });
    // The length comes from the loaded clip, so retiming the art does not break the test. At
    // double speed the clip lasts duration / 2; the two waits stop 0.05 s before that point and
    // 0.05 s after it.
    const float duration = s->state().data()->FindClip("exp")->duration;
    Seconds(duration / 2 - 0.05f);
    EXPECT_EQ(done, 0);
    Seconds(0.1);
    EXPECT_EQ(done, 1);
    engine_.clock().SetTimeScale(0.0f);
    s->SetAnimation(0, "exp", false);
    Seconds(2.0);
    EXPECT_EQ(s->state().GetCurrent(0)->time, 0.0f) << "game time stopped";
}

// Nothing calls Initialize here: the two fields are set before the first frame, and that frame
// loads the skeleton and starts the animation, looping.
TEST_F(SkeletonAnimationTest, StartingAnimationPlaysByItself) {
    auto* s = GameObject::Create("figure")->AddComponent<SkeletonAnimation>();
    s->skeletonName = "stickman";
    s->startingAnimation = "idle";
    Frames(1);
    EXPECT_EQ(s->currentAnimation(), "idle");
    EXPECT_TRUE(s->state().GetCurrent(0)->loop);
}

}  // namespace
}  // namespace engine
