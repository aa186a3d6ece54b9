/*
 * Plays skeleton clips on numbered tracks and turns them into a pose. SetAnimation and
 * AddAnimation place entries on a track; Update moves the current entries' time on, raises
 * completion events and starts queued entries; Apply then samples the current entries without
 * changing any state. Completion listeners may call back in and replace entries or add tracks,
 * which shapes much of Update: replaced entries wait in retired_ instead of being freed at once,
 * and the pointer to a track is fetched again after events.
 */
#include "engine/render/AnimationState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Maps progress 0..1 between two keys to a blend factor. Step stays at 0, so the earlier key's
// value holds until the next key is reached. At t = 0.25, In gives 0.0625, Out 0.4375 and InOut
// about 0.156.
float Ease(KeyEase ease, float t) {
    switch (ease) {
        case KeyEase::Step:
            return 0.0f;
        case KeyEase::In:
            return t * t;
        case KeyEase::Out:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case KeyEase::InOut:
            return t * t * (3.0f - 2.0f * t);
        case KeyEase::Linear:
            break;
    }
    return t;
}

// Needs at least one key, sorted by time. Times outside the keys hold the end values, and those
// early returns also ensure that the search below finds a key with another before it.
float Sample(const SkeletonKeyTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const SkeletonKeyTrack::Key& k) { return t < k.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    float span = b.time - a.time;
    // The easing belongs to the earlier key of the pair and shapes the stretch that leaves it.
    float u = span > 0.0f ? Ease(a.ease, (time - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * u;
}

}  // namespace

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    // Entries name clips of the old data, so they are dropped before the new data takes its place.
    ClearTracks();
    data_ = std::move(data);
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    assert(track >= 0 && "track index");
    // Growing can move the Track objects, so a Track pointer or reference held across this call
    // goes stale. The entries have their own allocations and stay where they are.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    return tracks_[track];
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
    // Null is ignored, since callers pass the current entry even when a track has none.
    if (entry) retired_.push_back(std::move(entry));
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& animation, bool loop) {
    // The name is checked before TrackAt, so a failed call neither grows tracks_ nor disturbs what
    // is playing.
    if (!data_ || !data_->FindClip(animation)) {
        Log::Error("Animation \"" + animation + "\" is not an animation of skeleton \"" +
                   (data_ ? data_->name() : std::string("(none)")) + "\"");
        return nullptr;
    }
    Track& t = TrackAt(track);
    for (auto& queued : t.queue)
        Retire(std::move(queued));
    t.queue.clear();
    Retire(std::move(t.current));
    t.current = std::make_unique<TrackEntry>();
    t.current->animation = animation;
    t.current->loop = loop;
    // Holds back anything queued from here on until the new entry completes.
    t.completed = false;
    t.waited = 0.0f;
    t.loopsCompleted = 0;
    return t.current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& animation, bool loop,
                                         float delay) {
    if (!data_ || !data_->FindClip(animation)) {
        Log::Error("Animation \"" + animation + "\" is not an animation of skeleton \"" +
                   (data_ ? data_->name() : std::string("(none)")) + "\"");
        return nullptr;
    }
    Track& t = TrackAt(track);
    // Only an idle track with no delay starts at once. With a delay the entry is queued even on an
    // empty track, and Update counts the wait down there because a track without an entry has
    // completed set.
    if (!t.current && t.queue.empty() && delay <= 0.0f) return SetAnimation(track, animation, loop);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    entry->delay = std::max(delay, 0.0f);
    TrackEntry* raw = entry.get();
    t.queue.push_back(std::move(entry));
    return raw;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[track];
    Retire(std::move(t.current));
    for (auto& queued : t.queue)
        Retire(std::move(queued));
    // A fresh Track has completed set to true, which lets a delayed entry queued later start
    // without a predecessor.
    t = Track{};
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) {
    // Unlike TrackAt, an index out of range gives null and adds no track.
    return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track].current.get()
                                                                  : nullptr;
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track].current.get()
                                                                  : nullptr;
}

void AnimationState::Complete(int track, TrackEntry& entry) {
    // A listener may replace the entry here; the reference stays good for the second event because
    // Retire keeps the object alive.
    entry.onComplete.Invoke(entry);
    onComplete.Invoke(track, entry);
}

void AnimationState::Update(float dt) {
    // Frees what was replaced since the last Update began. It must come before the loop, as
    // entries retired by listeners during the loop are still used there.
    retired_.clear();
    if (!data_) return;
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
        Track* t = &tracks_[i];
        bool completedNow = false;
        if (TrackEntry* e = t->current.get()) {
            const SkeletonClip* clip = data_->FindClip(e->animation);
            // Time keeps growing after a once-only entry has finished; Apply clamps it to the
            // duration, and the finished flag keeps the event from being raised again.
            e->time += dt * timeScale * e->timeScale;
            if (clip && !e->finished) {
                if (!e->loop && e->time >= clip->duration) {
                    e->finished = true;
                    // Set before Complete, because a listener may call SetAnimation, which resets
                    // these fields for its new entry. The wait starts with the overshoot, turned
                    // back from clip time by the entry's timeScale: duration 1.0, time 1.2 and
                    // timeScale 2 give 0.1.
                    t->completed = completedNow = true;
                    // A queued entry's delay counts from the moment of completion.
                    t->waited =
                        e->timeScale > 0.0f ? (e->time - clip->duration) / e->timeScale : 0.0f;
                    Complete(i, *e);
                } else if (e->loop) {
                    // One large step can pass several loop ends, and each raises its own event:
                    // with duration 1, going from 0.9 to 3.1 raises three. The loop stops early if
                    // a listener replaces the entry.
                    int loops = static_cast<int>(e->time / clip->duration);
                    while (t->loopsCompleted < loops && t->current.get() == e) {
                        ++t->loopsCompleted;
                        // Only the first loop end starts the wait; later ones leave it running.
                        if (!t->completed) {
                            t->completed = completedNow = true;
                            t->waited =
                                e->timeScale > 0.0f
                                    ? (e->time - clip->duration * t->loopsCompleted) / e->timeScale
                                    : 0.0f;
                        }
                        Complete(i, *e);
                        t = &tracks_[i];  // a listener may have added tracks
                    }
                }
            }
        }
        t = &tracks_[i];
        if (t->queue.empty() || !t->completed) continue;
        // On the frame of completion waited already holds the overshoot, so adding the whole step
        // would count time twice.
        if (!completedNow) t->waited += dt * timeScale;
        // The small tolerance keeps rounding in the summed steps from delaying the start by a
        // frame.
        if (t->waited + 1e-6f < t->queue.front()->delay) continue;
        Retire(std::move(t->current));
        t->current = std::move(t->queue.front());
        t->queue.erase(t->queue.begin());
        t->completed = false;
        t->waited = 0.0f;
        t->loopsCompleted = 0;
    }
}

// Starts from the rest pose, gathers the keyed values of the tracks, then combines the two.
// Gathering first makes tracks replace each other instead of adding up: rest x 10, with track 0
// keying 5 and track 1 keying 2, gives 12, not 17.
void AnimationState::Apply(std::vector<PartPose>& pose, float& skeletonAlpha) const {
    skeletonAlpha = 1.0f;
    if (!data_) {
        pose.clear();
        return;
    }
    const auto& parts = data_->parts();
    pose.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        pose[i] = {parts[i].position, parts[i].rotation, parts[i].scale, parts[i].alpha,
                   parts[i].sprite};
    }
    // Higher tracks come later and so replace what lower ones keyed.
    struct Keyed {
        // Slots are indexed by the numeric value of Property, so its order must match the use
        // below: x, y, rotation, scale x, scale y, alpha.
        float value[6] = {0, 0, 0, 1, 1, 1};
        bool set[6] = {};
        std::string sprite;
        bool spriteSet = false;
    };
    std::vector<Keyed> keyed(parts.size());
    Keyed whole;
    for (const Track& t : tracks_) {
        const TrackEntry* e = t.current.get();
        if (!e) continue;
        const SkeletonClip* clip = data_->FindClip(e->animation);
        if (!clip) continue;
        // Looping time wraps, so 2.5 in a clip of length 1 samples at 0.5; once-only time stops at
        // the end and holds the last pose.
        float time =
            e->loop ? std::fmod(e->time, clip->duration) : std::min(e->time, clip->duration);
        for (const SkeletonKeyTrack& track : clip->tracks) {
            // A negative part addresses the whole skeleton, for which only alpha is read at the
            // end.
            Keyed& k = track.part >= 0 ? keyed[track.part] : whole;
            float v = Sample(track, time);
            if (track.property == SkeletonKeyTrack::Property::Sprite) {
                // The nudge before floor keeps a value such as 1.99995, just short of 2 through
                // rounding, on frame 2.
                int frame = std::clamp(static_cast<int>(std::floor(v + 1e-4f)), 0,
                                       static_cast<int>(track.sprites.size()) - 1);
                k.sprite = track.sprites[frame];
                k.spriteSet = true;
                continue;
            }
            int slot = static_cast<int>(track.property);
            k.value[slot] = v;
            k.set[slot] = true;
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Keyed& k = keyed[i];
        PartPose& p = pose[i];
        // Position and rotation are offsets from the rest pose, while scale and alpha are factors
        // on it.
        if (k.set[0]) p.position.x += k.value[0];
        if (k.set[1]) p.position.y += k.value[1];
        if (k.set[2]) p.rotation += k.value[2];
        if (k.set[3]) p.scale.x *= k.value[3];
        if (k.set[4]) p.scale.y *= k.value[4];
        if (k.set[5]) p.alpha *= k.value[5];
        if (k.spriteSet) p.sprite = k.sprite;
    }
    if (whole.set[5]) skeletonAlpha = whole.value[5];
}

}  // namespace engine
