/*
 * Feeds a table of outlines to one parameterized test, which splits each with a limit of 8
 * vertices per piece and checks the pieces. The case names how many pieces are allowed and whether
 * the outline crosses itself; the test then checks vertex counts, convexity and, for simple
 * outlines, that the piece areas add up to the outline's area. Winding, repeated points and
 * straight corners vary between cases, so the same shape has to give a valid result however it is
 * written down.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

using engine::ConvexDecomposition;
using engine::Vec2;
using Outline = std::vector<Vec2>;

namespace {

struct DecomposeCase {
    std::string name;
    Outline outline;
    size_t maxPieces;  // at most this many pieces (0: none at all)
    bool selfIntersecting;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const DecomposeCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvexDecompositionTest : public ::testing::TestWithParam<DecomposeCase> {};

Outline Reversed(Outline o) {
    return Outline(o.rbegin(), o.rend());
}

Outline RegularPolygon(int n, float r) {
    Outline o;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

TEST_P(ConvexDecompositionTest, PiecesAreConvexSmallAndCoverTheOutline) {
    const DecomposeCase& c = GetParam();
    ConvexDecomposition::Result r = ConvexDecomposition::Decompose(c.outline, 8);
    EXPECT_EQ(r.selfIntersecting, c.selfIntersecting);
    // An outline without area, such as two points or three on a line, must give no pieces, so
    // nothing is left to check.
    if (c.maxPieces == 0) {
        EXPECT_TRUE(r.pieces.empty());
        return;
    }
    ASSERT_FALSE(r.pieces.empty());
    EXPECT_LE(r.pieces.size(), c.maxPieces);
    float area = 0.0f;
    for (const Outline& piece : r.pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
        // The sum takes signed areas without fabs, so a piece wound the other way would subtract
        // and fail the comparison below.
        area += ConvexDecomposition::SignedArea(piece);
    }
    // A crossing outline has no usable signed area: the two lobes of the bow tie, 1 each, cancel
    // to 0.
    if (!c.selfIntersecting) {
        EXPECT_NEAR(area, std::fabs(ConvexDecomposition::SignedArea(c.outline)), 1e-4f);
    }
}

const Outline kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Outline kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const Outline kU{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const Outline kComb{{0, 0}, {5, 0}, {5, 2}, {4, 1}, {3, 2}, {2, 1}, {1, 2}, {0, 1}};

// The limits follow the shapes: one inward corner (L) needs 2 pieces, two (U) need 3. The
// twelve-gon is convex but over 8 vertices; one cut shares two vertices, giving 14 over 2 pieces,
// for example 8 and 6.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexDecompositionTest,
    ::testing::Values(DecomposeCase{"square", kSquare, 1, false},
                      DecomposeCase{"squareClockwise", Reversed(kSquare), 1, false},
                      DecomposeCase{"squareWithRepeatsAndStraightCorner",
                                    {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                                    1,
                                    false},
                      DecomposeCase{"lShape", kL, 2, false},
                      DecomposeCase{"lShapeClockwise", Reversed(kL), 2, false},
                      DecomposeCase{"uShape", kU, 3, false}, DecomposeCase{"comb", kComb, 5, false},
                      DecomposeCase{"twelveGon", RegularPolygon(12, 1.0f), 2, false},
                      DecomposeCase{"twoPoints", {{0, 0}, {1, 0}}, 0, false},
                      DecomposeCase{"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0, false},
                      DecomposeCase{"bowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 4, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
