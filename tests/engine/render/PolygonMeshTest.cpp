/*
 * Checks the triangles that PolygonMesh::Fill makes from an outline by measuring their area
 * instead of comparing vertices. The way an outline is cut up may therefore change as long as the
 * same surface is covered. The cases take in both windings, a concave shape, the soft fringe and
 * outlines that must be refused.
 */
#include "engine/render/PolygonMesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The absolute cross product makes triangle winding irrelevant, while overlapping triangles count
// twice and show up as too much area. With opaqueOnly, a triangle with even one fully transparent
// corner is skipped, which leaves out the outer fringe.
float Area(const std::vector<Vertex>& v, const std::vector<int>& idx, bool opaqueOnly) {
    float area = 0.0f;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        if (opaqueOnly && (a.color.a == 0 || b.color.a == 0 || c.color.a == 0)) continue;
        area += std::abs(Vec2::Cross(b.position - a.position, c.position - a.position)) * 0.5f;
    }
    return area;
}

TEST(PolygonMeshTest, FillsConvexAndConcaveOutlinesOfEitherWinding) {
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
        float area;
    };
    // The L is a 3 x 1 bar plus a 1 x 2 upright, so 5. The last outline repeats its first point,
    // which must not disturb the triangle of area 0.5.
    const Case cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
        {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4.0f},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0f},
        {"closed twice", {{0, 0}, {1, 0}, {0, 1}, {0, 0}}, 0.5f},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        std::vector<int> idx;
        ASSERT_TRUE(PolygonMesh::Fill(c.outline, Color::White(), 0.0f, v, idx)) << c.what;
        EXPECT_NEAR(Area(v, idx, true), c.area, 1e-4f) << c.what;
    }
}

TEST(PolygonMeshTest, TheFringeStraddlesTheEdgeAndFadesOut) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    ASSERT_TRUE(PolygonMesh::Fill(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                  Color::Black(), 1.0f, v, idx));
    // Inside: 9 x 9, the whole with the fringe: 11 x 11.
    EXPECT_NEAR(Area(v, idx, true), 81.0f, 1e-3f);
    EXPECT_NEAR(Area(v, idx, false), 121.0f, 1e-3f);
    // The fringe of width 1 lies half on each side of the edge, so opaque corners sit at 0.5 and
    // 9.5 and transparent ones at -0.5 and 10.5.
    for (const Vertex& x : v) {
        bool outside =
            x.position.x < 0 || x.position.y < 0 || x.position.x > 10 || x.position.y > 10;
        EXPECT_EQ(x.color.a == 0.0f, outside);
    }
}

TEST(PolygonMeshTest, DegenerateOrCrossingOutlinesAddNothing) {
    // All three calls share these lists, so the emptiness checks at the end cover two points,
    // points on one line and a self-crossing outline together.
    std::vector<Vertex> v;
    std::vector<int> idx;
    EXPECT_FALSE(PolygonMesh::Fill(std::vector<Vec2>{{0, 0}, {1, 1}}, Color::White(), 0, v, idx));
    EXPECT_FALSE(
        PolygonMesh::Fill(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}, Color::White(), 0, v, idx));
    EXPECT_FALSE(PolygonMesh::Fill(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}},
                                   Color::White(), 0, v, idx));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(idx.empty());
}

}  // namespace
}  // namespace engine
