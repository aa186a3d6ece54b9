#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenState.h"

namespace engine {

// The state behind a Sequence handle: a timeline of child tweens and callbacks. The sequence
// owns its children; they run only as the sequence's play head passes over them. Children are
// visited in the order of their place (and, at equal places, of insertion), backwards when the
// play head moves backwards (yoyo loops, restarts), so the earliest child's start value wins a
// rewind and the latest child's value wins a forward move.
class SequenceState final : public TweenState {
public:
    SequenceState() : TweenState(0.0f) {}

    // Each returns false (with a logged error) when the sequence has started or sits inside
    // another sequence, or when the tween cannot be a child (empty, dead, started, already a
    // child, or this sequence itself).
    bool Append(const std::shared_ptr<TweenState>& tween);
    bool Join(const std::shared_ptr<TweenState>& tween);
    bool Insert(double at, const std::shared_ptr<TweenState>& tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(Callback callback);
    bool InsertCallback(double at, Callback callback);

    bool HasLostTarget() const override;
    void Release() override;

protected:
    void Startup() override;
    void RenderAt(double playTime) override;
    void OnFinished() override;

private:
    struct Entry {
        double at;
        std::shared_ptr<TweenState> tween;  // or, when empty, a callback
        Callback callback;
        bool fired = false;
    };

    bool CanChange(const char* operation) const;
    bool CanAdopt(const std::shared_ptr<TweenState>& tween) const;
    void Add(double at, const std::shared_ptr<TweenState>& tween);
    // Moves the play head to `local` seconds into the given loop.
    void SeekLoop(int64_t loop, double local);
    void Seek(double to);

    std::vector<Entry> entries_;
    double head_ = 0.0;       // play head, in seconds of the timeline
    int64_t loop_ = 0;        // loop the play head is in
    double lastStart_ = 0.0;  // place of the last appended or inserted tween (for Join)
};

}  // namespace engine
