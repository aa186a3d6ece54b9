#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

// An in-memory record of what happened (log lines, advert requests, events) that keeps only the
// newest entries: a game left running for days must not grow it without bound. Not locked;
// its owner guards it.
template <class T>
class HistoryRing {
public:
    // About a day of play's worth of any one kind of record, a few megabytes at most.
    static constexpr size_t kDefaultCapacity = 20000;

    explicit HistoryRing(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}

    // Appends `entry`, dropping the oldest one when full.
    void Push(T entry) {
        if (entries_.size() == capacity_) {
            entries_.pop_front();
            ++dropped_;
        }
        entries_.push_back(std::move(entry));
    }
    void Clear() {
        entries_.clear();
        dropped_ = 0;
    }

    // Oldest first.
    std::vector<T> ToVector() const { return {entries_.begin(), entries_.end()}; }
    const std::deque<T>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // How many entries were dropped to make room since the last Clear.
    size_t dropped() const { return dropped_; }
    size_t capacity() const { return capacity_; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    size_t capacity_;
    std::deque<T> entries_;
    size_t dropped_ = 0;
};

}  // namespace engine
