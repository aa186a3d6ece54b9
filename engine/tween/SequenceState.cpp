/*
 * Builds a timeline of child tweens and callbacks, then plays it by moving a play head. Additions
 * are checked, stored as entries and stretch duration_; Startup puts the entries in time order,
 * which playback relies on. RenderAt splits the play time into a loop and a local time, SeekLoop
 * mirrors that for yoyo, and Seek moves the children and fires callbacks. head_ and loop_ carry
 * the position from one move to the next.
 */
#include "engine/tween/SequenceState.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A sequence with very short loops catches up at most this many loops in one move; the
// callbacks of loops skipped beyond that do not run.
constexpr int64_t kMaxLoopsPerMove = 1000;

}  // namespace

// A nested sequence is refused too, because the outer one read its span when adopting it and would
// not notice a later change.
bool SequenceState::CanChange(const char* operation) const {
    if (started() || inSequence() || !active()) {
        Log::Error(std::string("Tween sequence: ") + operation +
                   " ignored, the sequence has started, is nested or is dead");
        return false;
    }
    return true;
}

bool SequenceState::CanAdopt(const std::shared_ptr<TweenState>& tween) const {
    // Adopting itself would make the sequence hold a shared_ptr to itself.
    bool fit = tween && tween.get() != this && tween->active() && !tween->started() &&
               !tween->inSequence();
    assert(fit && "a sequence takes only a fresh tween that is in no other sequence");
    if (!fit) Log::Error("Tween sequence: a tween that cannot be a child was ignored");
    return fit;
}

void SequenceState::Add(double at, const std::shared_ptr<TweenState>& tween) {
    if (tween->loops < 0 && tween->duration() > 0.0) {
        Log::Warning("Tween sequence: an endless child plays one loop");
    }
    tween->AdoptBySequence();
    entries_.push_back({at, tween, nullptr});
    lastStart_ = at;
    // The end only moves outwards: a 0.5 s child joined at 0 to a 1 s child leaves the duration at
    // 1, where the next Append lands.
    duration_ = std::max(duration_, at + tween->Span());
}

bool SequenceState::Append(const std::shared_ptr<TweenState>& tween) {
    if (!CanChange("Append") || !CanAdopt(tween)) return false;
    Add(duration_, tween);
    return true;
}

bool SequenceState::Join(const std::shared_ptr<TweenState>& tween) {
    if (!CanChange("Join") || !CanAdopt(tween)) return false;
    Add(lastStart_, tween);
    return true;
}

bool SequenceState::Insert(double at, const std::shared_ptr<TweenState>& tween) {
    if (!CanChange("Insert") || !CanAdopt(tween)) return false;
    Add(std::max(at, 0.0), tween);
    return true;
}

bool SequenceState::AppendInterval(double seconds) {
    if (!CanChange("AppendInterval")) return false;
    duration_ += std::max(seconds, 0.0);
    return true;
}

bool SequenceState::PrependInterval(double seconds) {
    if (!CanChange("PrependInterval")) return false;
    seconds = std::max(seconds, 0.0);
    for (Entry& e : entries_)
        e.at += seconds;
    // Moves with the entries, so a later Join still lines up with the same tween.
    lastStart_ += seconds;
    duration_ += seconds;
    return true;
}

bool SequenceState::AppendCallback(Callback callback) {
    return InsertCallback(duration_, std::move(callback));
}

bool SequenceState::InsertCallback(double at, Callback callback) {
    if (!CanChange("InsertCallback")) return false;
    at = std::max(at, 0.0);
    // lastStart_ stays as it is, so a Join after a callback still refers to the last tween.
    entries_.push_back({at, nullptr, std::move(callback)});
    duration_ = std::max(duration_, at);
    return true;
}

bool SequenceState::HasLostTarget() const {
    if (TweenState::HasLostTarget()) return true;
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.tween && e.tween->HasLostTarget(); });
}

void SequenceState::Startup() {
    // Insert can add entries out of time order; the stable sort keeps insertion order at equal
    // places.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

// Loops are crossed by visiting both ends of each, so that children reach their end values and
// callbacks run. Going from loop 0 to loop 5000, the cap makes the middle part start at 4000 and
// play 1000 loops.
void SequenceState::RenderAt(double playTime) {
    LoopPoint to = Split(playTime);
    if (to.loop > loop_) {
        SeekLoop(loop_, duration_);
        for (int64_t l = std::max(loop_ + 1, to.loop - kMaxLoopsPerMove); l < to.loop; ++l) {
            SeekLoop(l, 0.0);
            SeekLoop(l, duration_);
        }
        SeekLoop(to.loop, 0.0);
    } else if (to.loop < loop_) {
        // Only an outer sequence moves a nested one backwards over its loops.
        SeekLoop(loop_, 0.0);
        for (int64_t l = loop_ - 1; l > to.loop; --l) {
            SeekLoop(l, duration_);
            SeekLoop(l, 0.0);
        }
        SeekLoop(to.loop, duration_);
    }
    SeekLoop(to.loop, to.local);
}

void SequenceState::SeekLoop(int64_t loop, double local) {
    // A callback may kill the sequence during an earlier seek of the same move; the remaining
    // seeks then do nothing.
    if (!active()) return;
    loop_ = loop;
    bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    // With a duration of 2, local time 0.5 of a backwards loop puts the head at 1.5.
    Seek(backwards ? duration_ - local : local);
}

void SequenceState::Seek(double to) {
    // Equality counts as forwards, so a callback at 0 fires on the first move, when the head is
    // already at 0.
    if (to >= head_) {
        for (size_t i = 0; i < entries_.size() && active(); ++i) {
            Entry& e = entries_[i];
            if (e.tween) {
                e.tween->SeekInSequence(to - e.at);
            } else if (!e.fired && e.at <= to) {
                // Set before the call, since the callback may lead to Release, which clears the
                // entries.
                e.fired = true;
                Invoke(e.callback);
            }
        }
    } else {
        // Callbacks the play head moves back over may run again on the next pass forwards.
        for (size_t i = entries_.size(); i-- > 0 && active();) {
            Entry& e = entries_[i];
            if (e.tween) {
                e.tween->SeekInSequence(to - e.at);
            } else if (e.at > to || to <= 0.0) {
                e.fired = false;
            }
        }
    }
    head_ = to;
}

void SequenceState::OnFinished() {
    for (Entry& e : entries_) {
        if (e.tween) e.tween->EndWithSequence();
    }
}

void SequenceState::Release() {
    TweenState::Release();
    for (Entry& e : entries_) {
        // Handles elsewhere may keep a child alive, so clearing the entries alone would not
        // release it.
        if (e.tween) e.tween->Release();
    }
    entries_.clear();
}

}  // namespace engine
