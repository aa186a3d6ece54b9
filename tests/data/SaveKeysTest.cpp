/*
 * Pins the exact spelling of the advert counter keys: prefix, kind word and index, joined by
 * underscores.
 */
#include "data/SaveKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveKeysTest, AdsCounterKeyJoinsPrefixKindWordAndIndex) {
    EXPECT_EQ(SaveKeys::AdsCounterKey(SaveKeys::kCarKindWord, 4), "p_ads_car_4");
    EXPECT_EQ(SaveKeys::AdsCounterKey(SaveKeys::kSmokeKindWord, 0), "p_ads_smoke_0");
    EXPECT_EQ(SaveKeys::AdsCounterKey(SaveKeys::kBgKindWord, 12), "p_ads_bg_12");
}

}  // namespace
