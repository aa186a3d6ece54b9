/*
 * Checks how RedrawRegion gathers rectangles into a short list: near ones are joined, distant ones
 * stay apart, empty ones are dropped and the count stays within a limit. The exact joined bounds
 * are not prescribed. The tests look at the number of rectangles and at whether each one added
 * still lies inside one that is kept.
 */
#include "engine/render/RedrawRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Shared edges count as inside, so a rectangle that was kept unchanged covers itself.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// Every rectangle added lies inside one of the region's.
void ExpectCovered(const RedrawRegion& region, const std::vector<Rect>& added) {
    for (const Rect& a : added) {
        bool covered = false;
        for (const Rect& r : region.rects())
            covered = covered || Inside(a, r);
        EXPECT_TRUE(covered) << a.x << "," << a.y << " " << a.width << "x" << a.height;
    }
}

TEST(RedrawRegionTest, NearOrOverlappingRectanglesBecomeOneAndFarOnesStayApart) {
    struct Case {
        const char* name;
        std::vector<Rect> added;
        size_t rects;
    };
    // In the merge case the first two are 100 apart, from x = 100 to 200, and stay separate until
    // the third arrives. It spans 90 to 210 and overlaps both, so all three must end as one.
    const Case cases[] = {
        {"one", {{10, 10, 50, 50}}, 1},
        {"overlapping", {{10, 10, 50, 50}, {40, 40, 50, 50}}, 1},
        {"one inside the other", {{0, 0, 500, 500}, {100, 100, 10, 10}}, 1},
        {"touching", {{0, 0, 100, 20}, {100, 0, 100, 20}}, 1},
        {"a flag and a car far apart", {{800, 900, 150, 120}, {50, 1500, 250, 150}}, 2},
        {"a merge takes in a third", {{0, 0, 100, 100}, {200, 0, 100, 100}, {90, 0, 120, 100}}, 1},
        {"empty ones are left out", {{5, 5, 0, 10}, {5, 5, 10, -1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedrawRegion region;
        for (const Rect& r : c.added)
            region.Add(r);
        EXPECT_EQ(region.rects().size(), c.rects);
        // Rectangles without area are left out of the region, so there is nothing that should
        // cover them.
        if (c.rects > 0) ExpectCovered(region, c.added);
    }
}

TEST(RedrawRegionTest, ManyScatteredRectanglesAreJoinedDownToTheMostItKeeps) {
    RedrawRegion region;
    std::vector<Rect> added;
    for (int i = 0; i < 30; ++i) {
        // The multipliers scatter the squares in a repeatable way: (0, 0), (397, 611), (794, 1222)
        // and so on. The limit is checked after each Add, so it may not be passed even for a
        // moment.
        const Rect r{static_cast<float>((i * 397) % 1000), static_cast<float>((i * 611) % 1800), 20,
                     20};
        added.push_back(r);
        region.Add(r);
        EXPECT_LE(region.rects().size(), RedrawRegion::kMaxRects);
    }
    // Exactly the limit, so joining stops as soon as the count fits instead of collapsing the
    // region further.
    EXPECT_EQ(region.rects().size(), RedrawRegion::kMaxRects);
    ExpectCovered(region, added);
    region.Clear();
    EXPECT_TRUE(region.empty());
}

}  // namespace
}  // namespace engine
