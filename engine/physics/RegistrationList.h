#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The components a physics world holds, in the order they joined it: the order its syncs and
// steps treat them in, which the simulation's results depend on. Joining numbers only grow, so
// the list stays sorted by them. Adding touches the end alone (a tree would walk its height of
// cold nodes for each of a line's points); removing finds the entry by its number and leaves a
// hole, closed once holes make up half the list and nobody is walking it.
template <class T>
class RegistrationList {
public:
    void Add(uint64_t order, T* item) {
        assert((entries_.empty() || entries_.back().first < order) && "joining numbers grow");
        if (walking_ == 0 && holes_ * 2 > entries_.size()) Compact();
        entries_.emplace_back(order, item);
    }

    void Remove(uint64_t order) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                                   [](const Entry& e, uint64_t o) { return e.first < o; });
        if (it == entries_.end() || it->first != order || !it->second) return;
        it->second = nullptr;
        ++holes_;
        if (walking_ == 0 && holes_ * 2 > entries_.size()) Compact();
    }

    size_t size() const { return entries_.size() - holes_; }

    // Calls `visit` for each item in joining order. Items may be removed meanwhile (they are
    // skipped from then on); items added meanwhile are visited too.
    template <class F>
    void ForEach(F&& visit) {
        ++walking_;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (T* item = entries_[i].second) visit(*item);
        }
        --walking_;
    }

private:
    using Entry = std::pair<uint64_t, T*>;

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.second == nullptr; });
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace engine
