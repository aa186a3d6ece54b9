#pragma once

#include <cstdint>

// The kind of item a reward-track level carries; also which shop list an item index means.
enum class RewardType : int32_t {
    Car = 0,         // an index of the shop's car list
    Background = 1,  // an index of the shop's background list
    Trail = 2,       // an index of the shop's smoke list
    None = 3,        // no item
};
