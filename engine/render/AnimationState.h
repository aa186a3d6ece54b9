#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/SkeletonData.h"

namespace engine {

// One playing (or queued) animation on a track.
struct TrackEntry {
    std::string animation;
    bool loop = false;
    // Seconds into the animation (grows past the duration while looping).
    float time = 0.0f;
    // Seconds to wait after the previous entry completes (queued entries).
    float delay = 0.0f;
    // Multiplies the state's timeScale for this entry.
    float timeScale = 1.0f;
    // A once-only entry has reached its end and holds its last pose.
    bool finished = false;
    // Raised when the entry reaches its end (every loop for a looping entry).
    Event<const TrackEntry&> onComplete;
};

// What plays on a skeleton: tracks of entries, each track a current entry and a queue.
// Higher tracks are applied after lower ones and override the values they key.
class AnimationState {
public:
    AnimationState() = default;
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* data() const { return data_.get(); }

    // Plays `animation` on `track` now, dropping the track's queue. An unknown name logs an
    // error and returns null (the track is left as it was).
    TrackEntry* SetAnimation(int track, const std::string& animation, bool loop);
    // Queues `animation` after the track's current entry completes (plus `delay` seconds); plays
    // at once on an empty track.
    TrackEntry* AddAnimation(int track, const std::string& animation, bool loop,
                             float delay = 0.0f);
    void ClearTrack(int track);
    void ClearTracks();
    // The current entry of a track, or null.
    TrackEntry* GetCurrent(int track);
    const TrackEntry* GetCurrent(int track) const;

    // Multiplies every track's speed; 0 freezes.
    float timeScale = 1.0f;

    // Raised when any entry completes (after the entry's own event): track and entry.
    Event<int, const TrackEntry&> onComplete;

    // Advances time by `dt` seconds, raising completion events.
    void Update(float dt);

    // The pose: for each part its local position, rotation, scale, alpha and sprite.
    struct PartPose {
        Vec2 position;
        float rotation = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        float alpha = 1.0f;
        std::string sprite;
    };
    // Rest pose plus every track's current entry at its time. `skeletonAlpha` gets the
    // whole-skeleton alpha.
    void Apply(std::vector<PartPose>& pose, float& skeletonAlpha) const;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue;
        // The current entry completed (or there is none): the queue may start.
        bool completed = true;
        float waited = 0.0f;
        int loopsCompleted = 0;
    };
    Track& TrackAt(int track);
    void Retire(std::unique_ptr<TrackEntry> entry);
    void Complete(int track, TrackEntry& entry);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    // Replaced entries live until the next Update, so a pointer taken from SetAnimation or held
    // by a completion listener stays good meanwhile.
    std::vector<std::unique_ptr<TrackEntry>> retired_;
};

}  // namespace engine
