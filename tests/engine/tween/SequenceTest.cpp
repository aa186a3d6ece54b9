/*
 * Plays timelines built from ramps, intervals and callbacks on the virtual clock and checks
 * values, callback order and activity at chosen moments. A sequence is built by chained calls
 * before its first frame, then the fixture's clock carries it along. Ramps write into the
 * fixture's floats and callbacks add words to its log, so a test can tell what ran and in which
 * order. Checks are mostly placed a little away from the boundaries of the timeline, so that a
 * frame more or less does not decide them.
 */
#include "engine/tween/Sequence.h"

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;

namespace {

// The floats start at -1, which no ramp from 0 to 1 produces, so a value still at -1 shows that
// its tween has not written yet.
class SequenceTest : public testing_support::TweenFixture {
protected:
    std::vector<std::string> log;
    float a = -1.0f, b = -1.0f, c = -1.0f;

    // Being linear, the ramp's value equals the elapsed share of its duration, which keeps
    // expected numbers easy to work out. The target is captured by reference and must outlive the
    // tween.
    static Tween Ramp(float& out, float seconds) {
        return engine::TweenValue(0.0f, 1.0f, seconds, [&out](float v) { out = v; })
            .SetEase(Ease::Linear);
    }
    // The word is copied into the callback, but the log is reached through the fixture pointer.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

// Join uses the start of the tween appended before it, while Insert and InsertCallback take
// absolute times. The callback at 0.8 lies inside the first second and does not move the end, so
// the interval runs from 1.0 to 1.5.
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    // a: 0 .. 1, b: 0 .. 0.5 (joined), c: 0.25 .. 0.75, "mid" at 0.8, interval to 1.5, "end".
    Sequence seq = engine::MakeSequence()
                       .Append(Ramp(a, 1.0f).OnComplete(Note("a done")))
                       .Join(Ramp(b, 0.5f).OnComplete(Note("b done")))
                       .Insert(0.25f, Ramp(c, 0.5f))
                       .InsertCallback(0.8f, Note("mid"))
                       .AppendInterval(0.5f)
                       .AppendCallback(Note("end"))
                       .OnComplete(Note("sequence done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

    Seconds(0.2);
    EXPECT_NEAR(a, 0.2f, 1e-3f);
    EXPECT_NEAR(b, 0.4f, 1e-3f);
    EXPECT_EQ(c, -1.0f);  // not started: untouched
    // At 0.5 s, c has run 0.25 of its 0.5 s and stands at one half, while b has just finished.
    Seconds(0.3);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"b done"}));
    Seconds(0.35);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b done", "mid"}));
    // At 1.3 s the ramps are over, but the trailing interval keeps the sequence active.
    Seconds(0.45);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b done", "mid", "a done"}));
    EXPECT_TRUE(seq.IsActive());
    // At 1.55 s the end has passed. A callback placed on the very end still runs before the
    // sequence's own completion.
    Seconds(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"b done", "mid", "a done", "end", "sequence done"}));
    EXPECT_FALSE(seq.IsActive());
}

// Prepending moves what is already there, the callback at 0 included, to 0.5. The later Join must
// use the moved start: at 0.75 s, b is 0.25 / 0.5 = 0.5 along.
TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    Sequence seq = engine::MakeSequence()
                       .Append(Ramp(a, 1.0f))
                       .InsertCallback(0.0f, Note("start"))
                       .PrependInterval(0.5f)
                       .Join(Ramp(b, 0.5f));  // joins a at its shifted place
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Seconds(0.4);
    EXPECT_EQ(a, -1.0f);
    EXPECT_TRUE(log.empty());
    Seconds(0.35);
    EXPECT_NEAR(a, 0.25f, 1e-3f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

// Once appended, the child ignores Kill and Pause through its own handle. It also leaves the
// manager's count, which holds the sequence alone, and ends when the sequence is killed.
TEST_F(SequenceTest, ChildrenRunOnlyWithTheirSequence) {
    Tween child = Ramp(a, 1.0f);
    Sequence seq = engine::MakeSequence().Append(child).SetDelay(1.0f);
    child.Kill();  // the sequence decides
    child.Pause();
    Seconds(0.5);
    EXPECT_EQ(a, -1.0f);
    EXPECT_TRUE(child.IsActive());
    Seconds(1.0);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(tweens_.activeCount(), 1u);
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
}

// The second tween must read its start when its turn comes: 5 + 0.5 * 5 = 7.5 at 1.5 s. The second
// loop goes back to the start values of the first pass. Reading y = 10 afresh would give 7.5 at
// 2.5 s instead of 2.5.
TEST_F(SequenceTest, TweensOfOneValueFollowEachOtherAndLoopsRewind) {
    GameObject* bar = GameObject::Create("pushBar");
    engine::Transform& t = bar->transform();
    int loopsDone = 0;
    Sequence seq = engine::MakeSequence()
                       .Append(engine::TweenLocalY(t, 5.0f, 1.0f).SetEase(Ease::Linear))
                       .Append(engine::TweenLocalY(t, 10.0f, 1.0f).SetEase(Ease::Linear))
                       .AppendCallback([&] { ++loopsDone; })
                       .SetLoops(2, LoopType::Restart);
    Seconds(1.5);
    EXPECT_NEAR(t.localPosition().y, 7.5f, 1e-3f);  // the second starts where the first ended
    Seconds(1.0);
    EXPECT_NEAR(t.localPosition().y, 2.5f, 1e-3f);  // second loop, first tween again
    EXPECT_EQ(loopsDone, 1);
    Seconds(1.6);
    EXPECT_EQ(t.localPosition().y, 10.0f);
    EXPECT_EQ(loopsDone, 2);
    EXPECT_FALSE(seq.IsActive());
}

// The way back covers seconds 2 to 4, so 2.5 s stands for timeline position 1.5 and 3.5 s for 0.5.
// Passing back over b's start must leave it on exactly 0. The callback at the turning point runs
// once, not again on the way back.
TEST_F(SequenceTest, YoyoRunsTheTimelineBackwards) {
    Sequence seq = engine::MakeSequence()
                       .Append(Ramp(a, 1.0f))
                       .Append(Ramp(b, 1.0f))
                       .AppendCallback(Note("forward end"))
                       .SetLoops(2, LoopType::Yoyo);
    Seconds(2.5);  // half a second back from the end
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    Seconds(1.0);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(b, 0.0f);
    Seconds(1.0);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"forward end"}));
}

// SetUpdate(true) puts the sequence on real time, so it ticks though the time scale is 0. In 1.1 s
// there are four full loops of 0.25 s.
TEST_F(SequenceTest, EndlessSequenceRunsItsCallbacksEveryLoop) {
    int ticks = 0;
    Sequence blink = engine::MakeSequence()
                         .AppendInterval(0.25f)
                         .AppendCallback([&] { ++ticks; })
                         .SetLoops(-1)
                         .SetUpdate(true);
    engine_.clock().SetTimeScale(0.0f);
    Seconds(1.1);
    EXPECT_EQ(ticks, 4);
    blink.Kill();
    Seconds(1.0);
    EXPECT_EQ(ticks, 4);
}

// Completing at 0.5 s must still run the skipped callback and bring b, which had not started, to
// its end. The sequence's own completion comes after that and its kill callback last.
TEST_F(SequenceTest, KillWithCompleteRunsTheRestOfTheTimeline) {
    Sequence seq = engine::MakeSequence()
                       .Append(Ramp(a, 1.0f))
                       .AppendCallback(Note("callback"))
                       .Append(Ramp(b, 1.0f))
                       .OnComplete(Note("complete"))
                       .OnKill(Note("kill"));
    Seconds(0.5);
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete", "kill"}));
}

// The sequence itself has no target, so it has to notice the loss of its child's. Ending that way
// runs the kill callback alone, and a later Complete adds nothing.
TEST_F(SequenceTest, DestroyingAChildsTargetKillsTheSequenceWithoutCompleting) {
    GameObject* coin = GameObject::Create("coin");
    Sequence seq = engine::MakeSequence()
                       .Append(engine::TweenLocalX(coin->transform(), 3.0f, 1.0f))
                       .AppendCallback(Note("callback"))
                       .OnComplete(Note("complete"))
                       .OnKill(Note("kill"));
    Seconds(0.5);
    GameObject::Destroy(coin);
    Frames(2);
    EXPECT_FALSE(seq.IsActive());
    seq.Complete();
    Seconds(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

// The inner sequence takes the place of a tween from 0.5 to 1.0 s, and its closing callback runs
// before the outer completion. The outer handle is dropped at once, which does not stop the
// sequence.
TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    Sequence inner = engine::MakeSequence().Append(Ramp(b, 0.5f)).AppendCallback(Note("inner"));
    engine::MakeSequence().Append(Ramp(a, 0.5f)).Append(inner).OnComplete(Note("outer"));
    Seconds(0.75);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    Seconds(0.3);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

// One frame is enough to start the sequence. Later additions leave the duration at 1 s and the
// late callback is not run.
TEST_F(SequenceTest, AdditionsAfterTheStartAreRefused) {
    Sequence seq = engine::MakeSequence().AppendInterval(1.0f);
    Frames(1);
    seq.AppendInterval(5.0f).AppendCallback(Note("late"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Seconds(1.0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(log.empty());
}

}  // namespace
