#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndCoversTheRest) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives its lower bound, as the level's tile-set choice with one set needs.
    EXPECT_EQ(random.Range(0, 0), 0);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeIsInclusiveAndTheSameSeedRepeats) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 500; ++i) {
        float x = a.Range(-1.0f, 1.0f);
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        ASSERT_EQ(x, b.Range(-1.0f, 1.0f));
    }
    engine::Random c(43);
    EXPECT_NE(a.NextU64(), c.NextU64());
}

}  // namespace
