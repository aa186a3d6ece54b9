/*
 * Drives single tweens frame by frame on a virtual clock and checks the values they write, the
 * callbacks they run and when they end. A tween is set up by chained calls, advances as the
 * fixture plays frames, and ends by completing, by being killed or by losing its target. Handles
 * can be dropped without stopping the tween and may still be used after it has ended. Expected
 * numbers follow from linear easing unless a test names another ease or leaves the default, with
 * frames of 1/60 s.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using engine::Vec2;

namespace {

class TweenTest : public testing_support::TweenFixture {
protected:
    // Declared before the reference below, which is initialised from it. Members are initialised
    // in declaration order, so the two must not be swapped.
    GameObject* object = GameObject::Create("panel");
    // Refers into the object, so it must not be used once a test has destroyed that object.
    engine::Transform& transform = object->transform();
    // Starts outside the ranges used by the tests, so -1 means that no tween has written yet.
    float value = -1.0f;
    std::vector<std::string> log;

    Tween Linear(float from, float to, float seconds) {
        return engine::TweenValue(from, to, seconds, [this](float v) { value = v; })
            .SetEase(Ease::Linear);
    }
};

// At 60 frames a second the half second takes 30 frames. InOutBack is symmetric about its middle,
// so the scale is 0.5 after 15 of them.
TEST_F(TweenTest, PanelGrowsFromZeroToExactlyOneWithInOutBackAndCompletesOnce) {
    transform.SetLocalScale(0.0f);
    int completed = 0;
    float lowest = 0.0f, highest = 0.0f;
    Tween grow = engine::TweenScale(transform, 1.0f, 0.5f)
                     .SetEase(Ease::InOutBack)
                     .OnUpdate([&] {
                         lowest = std::min(lowest, transform.localScale().x);
                         highest = std::max(highest, transform.localScale().x);
                     })
                     .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(grow.Duration(), 0.5f);

    Frames(15);
    EXPECT_NEAR(transform.localScale().x, 0.5f, 1e-4f);
    EXPECT_TRUE(grow.IsPlaying());
    Frames(15);
    // The end must be hit exactly, without a rest from the overshoot.
    EXPECT_EQ(transform.localScale(), Vec2(1.0f, 1.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_LT(lowest, 0.0f);   // the ease pulls back first ...
    EXPECT_GT(highest, 1.0f);  // ... and overshoots before settling

    // Further frames show that an ended tween neither completes again nor moves the scale.
    Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transform.localScale(), Vec2(1.0f, 1.0f));
}

// No ease is set here. At half time OutQuad gives 1 - 0.5^2 = 0.75, where a linear tween would
// give 0.5.
TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    engine::TweenValue(0.0f, 1.0f, 1.0f, [this](float v) { value = v; });
    Seconds(0.5);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

// The delay does not count as elapsed time. The object moves to x = 2 while waiting, so the tween
// runs from 2 to 10 and is at 2 + 0.5 * 8 = 6 halfway. A start read at creation would give 5. The
// y set during the delay survives because the tween writes x alone.
TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds) {
    Tween move = engine::TweenLocalX(transform, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.4);
    EXPECT_EQ(transform.localPosition().x, 0.0f);
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(move.Elapsed(), 0.0f);
    transform.SetLocalPosition({2.0f, 3.0f});  // moved during the delay

    Seconds(0.6);  // 0.5 s into the move
    EXPECT_NEAR(transform.localPosition().x, 6.0f, 1e-3f);
    EXPECT_EQ(transform.localPosition().y, 3.0f);
    Seconds(0.6);
    EXPECT_EQ(transform.localPosition().x, 10.0f);
    EXPECT_FALSE(move.IsActive());
}

// The loop count is the number of passes, each lasting 1 s. Restart at 1.25 s is a quarter into
// the second pass, 2.5, and Yoyo is then on its way back at 7.5. Yoyo ends on the start after an
// even number of passes and on the end after an odd one. Incremental adds 10 per pass, so 1.5 s
// gives 10 + 5 = 15.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        double at;
        float expected;
        bool active;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25, 2.5f, true},      {LoopType::Restart, 3, 2.5, 5.0f, true},
        {LoopType::Restart, 3, 3.2, 10.0f, false},     {LoopType::Yoyo, 2, 0.5, 5.0f, true},
        {LoopType::Yoyo, 2, 1.25, 7.5f, true},         {LoopType::Yoyo, 2, 2.2, 0.0f, false},
        {LoopType::Yoyo, 3, 3.2, 10.0f, false},        {LoopType::Incremental, 3, 1.5, 15.0f, true},
        {LoopType::Incremental, 3, 3.2, 30.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " at " << c.at);
        int completed = 0;
        Tween tween =
            Linear(0.0f, 10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        Seconds(c.at);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(tween.IsActive(), c.active);
        EXPECT_EQ(completed, c.active ? 0 : 1);
        // Cases checked midway leave an active tween. It would go on writing the shared value
        // during the next case and hold a reference to this round's counter.
        tween.Kill();
    }
}

// After 20.25 s the tween is a quarter into its twenty-first pass. Passing the end of a loop does
// not count as completion. Complete() goes to the end of the current pass, since there is no last
// one. The wider tolerance leaves room for rounding summed over many frames.
TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteOnTheEndOfTheLoop) {
    int completed = 0;
    Tween spin = Linear(0.0f, 10.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    Seconds(20.25);
    EXPECT_TRUE(spin.IsActive());
    EXPECT_NEAR(value, 2.5f, 1e-2f);
    spin.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(spin.IsActive());
}

// A plain kill keeps the value at 5 and skips the completion callback. With true, the end value is
// written first, then completion and kill are reported in that order.
TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        log.clear();
        Tween tween =
            Linear(0.0f, 10.0f, 1.0f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
                log.push_back("kill");
            });
        Seconds(0.5);
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        if (complete) {
            EXPECT_EQ(value, 10.0f);
            EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
        } else {
            EXPECT_NEAR(value, 5.0f, 1e-3f);
            EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
        }
        float stopped = value;
        Seconds(1.0);
        EXPECT_EQ(value, stopped);
        tween.Kill(true);  // ended tweens ignore everything
        EXPECT_EQ(log.size(), complete ? 2u : 1u);
    }
}

// The tween is still in its delay and has not advanced a frame, yet Complete() skips the wait and
// writes the end value.
TEST_F(TweenTest, KillBeforeTheFirstAdvanceStillReachesTheEnd) {
    transform.SetLocalScale(0.0f);
    engine::TweenScale(transform, 1.0f, 0.5f).SetDelay(2.0f).Complete();
    EXPECT_EQ(transform.localScale(), Vec2(1.0f, 1.0f));
}

// The delay runs on the same clock as the tween itself. With the scale at 0 the real-time tween
// uses 0.1 s of the 0.6 s for its delay and is at 0.5. Then 0.3 s at double speed are 0.6 game
// seconds, less the delay of 0.1, which puts the scaled one at 0.5.
TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotRealTimeOnes) {
    float real = -1.0f;
    Tween scaled = Linear(0.0f, 1.0f, 1.0f).SetDelay(0.1f);
    Tween unscaled = engine::TweenValue(0.0f, 1.0f, 1.0f, [&](float v) { real = v; })
                         .SetEase(Ease::Linear)
                         .SetDelay(0.1f)
                         .SetUpdate(true);
    engine_.clock().SetTimeScale(0.0f);
    Seconds(0.6);
    EXPECT_EQ(value, -1.0f);  // still in its delay
    EXPECT_NEAR(real, 0.5f, 1e-3f);

    engine_.clock().SetTimeScale(2.0f);
    Seconds(0.3);  // 0.6 game seconds, 0.3 real ones
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_NEAR(real, 0.8f, 1e-3f);
}

// Shortest goes from 350 to 10 by +20 degrees through 0 and from 10 to 350 by -20, dropping whole
// turns, so 720 to 45 is a turn of 45. FullTurn takes the plain difference: 350 to 10 goes back
// 340 degrees and passes 180. Relative adds the degrees to the start, 30 + 90 = 120.
TEST_F(TweenTest, RotationModes) {
    struct Case {
        RotateMode mode;
        float from;
        float degrees;
        float halfway;  // modulo 360
        float end;
    };
    const Case cases[] = {
        {RotateMode::Shortest, 350.0f, 10.0f, 0.0f, 10.0f},
        {RotateMode::Shortest, 10.0f, 350.0f, 0.0f, 350.0f},
        {RotateMode::Shortest, 0.0f, 180.0f, 90.0f, 180.0f},
        {RotateMode::Shortest, 720.0f, 45.0f, 22.5f, 45.0f},
        {RotateMode::FullTurn, 0.0f, 360.0f, 180.0f, 360.0f},
        {RotateMode::FullTurn, 350.0f, 10.0f, 180.0f, 10.0f},
        {RotateMode::Relative, 30.0f, 90.0f, 75.0f, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " " << c.from
                                        << " -> " << c.degrees);
        transform.SetRotation(c.from);
        // The update callback holds a reference to this vector, so the tween has to end within the
        // round. The 1.1 s played below cover its 1 s.
        std::vector<float> seen;
        engine::TweenRotation(transform, c.degrees, 1.0f, c.mode)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { seen.push_back(transform.rotation()); });
        Seconds(0.5);
        // fmod keeps the sign of its first argument, so two turns are added to bring small
        // negative angles into 0 to 360.
        float halfway = std::fmod(transform.rotation() + 720.0f, 360.0f);
        EXPECT_NEAR(halfway, c.halfway, 1e-3f);
        Seconds(0.6);
        // The end must be the number asked for, 10 and not 370, so a way across 0 has to be fitted
        // by shifting the start, here to -10.
        EXPECT_EQ(transform.rotation(), c.end);
        // With fewer than two readings the loop below would have nothing to compare.
        ASSERT_GE(seen.size(), 2u);
        for (size_t i = 1; i < seen.size(); ++i) {  // one way only, in steps of under a degree
            float step = seen[i] - seen[i - 1];
            // The longest way is 360 degrees in 60 frames, 6 a step, which stays under 7, while a
            // wrap by a whole turn would not.
            EXPECT_LT(std::abs(step), 7.0f);
            // The sign of a step must agree with the direction of the whole way, so the rotation
            // may not turn round.
            EXPECT_EQ(step >= 0.0f, seen.back() >= seen.front());
        }
    }
}

// Both tweens end with the object, without completing. The one kill entry comes from the first
// tween, as the second has no kill callback.
TEST_F(TweenTest, TweenOfADestroyedTargetStopsWithoutCompleting) {
    log.clear();
    Tween move = engine::TweenLocalX(transform, 10.0f, 1.0f)
                     .OnComplete([&] { log.push_back("complete"); })
                     .OnKill([&] { log.push_back("kill"); });
    // This tween knows just a getter and a setter, so SetTarget is what ties it to the life of the
    // object.
    Tween fade = engine::TweenFloat([] { return 1.0f; }, [&](float v) { value = v; }, 0.0f, 1.0f)
                     .SetTarget(object)
                     .OnComplete([&] { log.push_back("fade complete"); });
    Frames(10);
    GameObject::Destroy(object);
    Frames(2);  // removed at the end of the first of these frames
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    move.Complete();  // would touch the dead transform
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

// The returned number counts the tweens killed. Passing true completes them, which is why the
// scale is already 2 after one frame. The other object's tween is the one still counted at the
// end.
TEST_F(TweenTest, KillTweensOfKillsOnlyThatTargetsTweens) {
    GameObject* other = GameObject::Create("other");
    Tween a = engine::TweenLocalX(transform, 10.0f, 1.0f);
    Tween b = engine::TweenScale(transform, 2.0f, 1.0f);
    Tween c = engine::TweenLocalX(other->transform(), 10.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(engine::KillTweensOf(transform, true), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(transform.localScale(), Vec2(2.0f, 2.0f));
    EXPECT_EQ(engine::KillTweensOf(object), 0);
    EXPECT_EQ(tweens_.activeCount(), 1u);
}

// The short tween's callback runs while the manager is advancing, and there it kills one tween and
// makes another. The new one must not receive the time of the frame it was made in, so it shows 0
// elapsed and one frame later 1/60 s.
TEST_F(TweenTest, CallbacksMayMakeAndKillTweensAndNewTweensStartNextFrame) {
    Tween victim = Linear(0.0f, 1.0f, 5.0f).OnComplete([&] { log.push_back("victim complete"); });
    Tween made;
    engine::TweenValue(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
        victim.Kill();
        made = engine::TweenValue(0.0f, 1.0f, 1.0f, [](float) {});
        // Assigned before this call, so that the captured copy refers to the new tween and is not
        // an empty handle.
        made.OnComplete([self = made]() mutable { self.Kill(); });  // a handle in its own callback
    });
    Seconds(0.1);
    ASSERT_TRUE(made.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(made.Elapsed(), 0.0f);
    Frames(1);
    EXPECT_NEAR(made.Elapsed(), 1.0f / 60.0f, 1e-6f);
    Seconds(1.0);
    EXPECT_FALSE(made.IsActive());
    EXPECT_TRUE(log.empty());
    // The tween that held its own handle must leave the manager too.
    EXPECT_EQ(tweens_.activeCount(), 0u);
}

// Grows its object from its first Update on.
class Grower : public engine::Component {
public:
    Tween grow;

protected:
    void Update() override {
        // Looks for an empty handle, which the first Update fills. Asking IsActive() instead would
        // begin a new growth once the first had ended.
        if (!grow.state()) grow = engine::TweenScale(transform(), 2.0f, 0.5f);
    }
};

// The first frame makes the tween but gives it no time, so the scale is still 1. After 29 more it
// has run 29/60 s, just short of its 0.5 s, and the thirtieth ends it.
TEST_F(TweenTest, TweenMadeInAnUpdateStartsAdvancingInTheNextFrame) {
    Grower* grower = object->AddComponent<Grower>();
    Frames(1);
    ASSERT_TRUE(grower->grow.IsActive());
    EXPECT_EQ(grower->grow.Elapsed(), 0.0f);
    EXPECT_EQ(transform.localScale(), Vec2(1.0f, 1.0f));
    Frames(29);
    EXPECT_TRUE(grower->grow.IsActive());
    Frames(1);  // 0.5 s after the frame it was made in
    EXPECT_FALSE(grower->grow.IsActive());
    EXPECT_EQ(transform.localScale(), Vec2(2.0f, 2.0f));
}

// A paused tween stays active, and the paused second is not made up for: 0.25 s before and 0.5 s
// after give 0.75.
TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    Tween tween = Linear(0.0f, 1.0f, 1.0f);
    Seconds(0.25);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    Seconds(1.0);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    tween.Play();
    Seconds(0.5);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

// From() swaps the roles: the given point becomes the start, set at once before a frame has run,
// and the current place becomes the end. Halfway from 0 to 3, x is 1.5.
TEST_F(TweenTest, FromJumpsToTheGivenValueAndReturns) {
    transform.SetLocalPosition({3.0f, 1.0f});
    engine::TweenLocalPosition(transform, {0.0f, -1.0f}, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(transform.localPosition(), Vec2(0.0f, -1.0f));
    Seconds(0.5);
    EXPECT_NEAR(transform.localPosition().x, 1.5f, 1e-3f);
    Seconds(0.6);
    EXPECT_EQ(transform.localPosition(), Vec2(3.0f, 1.0f));
}

// The given vector is added to the start, (1, 2) + (2, -2) = (3, 0). Taken as a destination it
// would end on (2, -2).
TEST_F(TweenTest, RelativeGoesByTheGivenAmount) {
    transform.SetPosition({1.0f, 2.0f});
    engine::TweenPosition(transform, {2.0f, -2.0f}, 0.5f).SetRelative();
    Seconds(0.6);
    EXPECT_EQ(transform.position(), Vec2(3.0f, 0.0f));
}

// A default-made handle refers to no tween. Its setters must still return a handle that the chain
// can go on with, and its queries answer false and 0.
TEST_F(TweenTest, EmptyHandlesDoNothing) {
    Tween none;
    none.SetEase(Ease::Linear).SetDelay(1.0f).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0f);
}

}  // namespace
