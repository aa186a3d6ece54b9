/*
 * Checks the triangle mesh that a line renderer builds from its positions: edge distance, bends,
 * caps, the soft fringe, and width and colour along the length. Each test sets the line's shape,
 * calls Mesh and inspects the vertices and indices it filled in. Tests of later changes also build
 * a second line from the final points in one go and require the same mesh from both. The buffers
 * are shared by these builds, so the first result is copied before the second overwrites it.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

class LineRendererTest : public testing_support::EngineFixture {
protected:
    // Member initialisers run after the base fixture's constructor, so the object is created only
    // once that has finished.
    LineRenderer* line_ = GameObject::Create("line")->AddComponent<LineRenderer>();
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;

    // With the default fringe of 0 the transparent partner of an edge vertex lies on the same
    // spot, so distances are exact while vertex counts are doubled.
    void Mesh(float fringe = 0.0f) { line_->BuildMesh(fringe, vertices_, indices_); }
    // Projects p onto the line through a and b and clamps the result to the segment. For p = (3,
    // 1), a = (0, 0), b = (2, 0), t is 6 / 4 = 1.5, clamped to 1, so the distance is measured to
    // b. The ends must differ, since t divides by their squared distance.
    static float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
        Vec2 ab = b - a;
        float t = std::clamp(Vec2::Dot(p - a, ab) / ab.LengthSquared(), 0.0f, 1.0f);
        return Vec2::Distance(p, a + ab * t);
    }
};

TEST_F(LineRendererTest, WidthPointThreeGivesEdgeVerticesAtHalfWidthPointOneFive) {
    // Straight lines (unevenly spaced, at an angle): every vertex lies 0.15 to a side.
    const std::vector<std::vector<Vec2>> lines = {{{0, 0}, {1, 0}, {1.5f, 0}, {3, 0}},
                                                  {{0, 0}, {0.3f, 0.3f}, {2, 2}}};
    for (const auto& points : lines) {
        line_->SetWidth(0.3f, 0.3f);
        line_->SetPositions(points);
        Mesh();
        ASSERT_FALSE(vertices_.empty());
        for (const Vertex& v : vertices_) {
            EXPECT_NEAR(DistanceToSegment(v.position, points.front(), points.back()), 0.15f, 1e-4f)
                << "at " << v.position.x << ", " << v.position.y;
        }
        // Indices come in threes, one triangle each, and must stay inside the vertex list.
        EXPECT_EQ(indices_.size() % 3, 0u);
        for (int i : indices_)
            EXPECT_LT(i, static_cast<int>(vertices_.size()));
    }
}

TEST_F(LineRendererTest, MitredBendsMeetAtTheMitrePoint) {
    line_->SetWidth(0.3f, 0.3f);
    line_->SetPositions(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 1}});  // a 45 degree bend
    Mesh();
    // A mitre point lies half a width divided by the cosine of half the bend from the joint: 0.15
    // / cos(22.5 degrees) is about 0.1624, far enough from 0.15 for the tolerance to tell them
    // apart.
    const float mitre = 0.15f / std::cos(22.5f * 3.14159265f / 180.0f);
    int atJoint = 0;
    for (const Vertex& v : vertices_) {
        float d = Vec2::Distance(v.position, {1, 0});
        if (std::abs(d - mitre) < 1e-4f) ++atJoint;
    }
    EXPECT_EQ(atJoint, 4);  // two sides, each an edge vertex and its fringe partner
}

TEST_F(LineRendererTest, RoundCapsReachHalfAWidthBeyondTheEndsFlatEndsDoNot) {
    struct Case {
        int capVertices;
        float reach;
    };
    // Both round cases use an odd count, which leaves a middle cap vertex on the axis to reach the
    // full 0.15.
    for (Case c : {Case{0, 0.0f}, Case{1, 0.15f}, Case{5, 0.15f}}) {
        line_->numCapVertices = c.capVertices;
        line_->SetWidth(0.3f, 0.3f);
        line_->SetPositions(std::vector<Vec2>{{0, 0}, {2, 0}});
        Mesh();
        float minX = 1e9f, maxX = -1e9f;
        int capVertices = 0;
        for (const Vertex& v : vertices_) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            // The small margin leaves out the line's own end vertices at x = 2, so only cap
            // vertices are counted.
            if (v.position.x > 2.0f + 1e-4f) {
                ++capVertices;
                EXPECT_NEAR(Vec2::Distance(v.position, {2, 0}), 0.15f, 1e-4f);
            }
        }
        EXPECT_NEAR(minX, -c.reach, 1e-4f) << c.capVertices;
        EXPECT_NEAR(maxX, 2.0f + c.reach, 1e-4f) << c.capVertices;
        // Each cap vertex comes with its fringe partner at the same place when fringe is 0.
        EXPECT_EQ(capVertices, 2 * c.capVertices) << c.capVertices;
    }
}

TEST_F(LineRendererTest, RoundJoinsKeepTheOutsideOfABendAtHalfWidth) {
    line_->numCornerVertices = 5;
    line_->SetWidth(0.4f, 0.4f);
    line_->SetPositions(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}});  // a left turn
    Mesh();
    int around = 0;
    for (const Vertex& v : vertices_) {
        if (v.position.x > 1.0f + 1e-4f && v.position.y < -1e-4f) {  // the outer corner
            // Half of 0.4. A mitre would put its point at 0.2 * sqrt(2), about 0.283, and fail
            // here.
            EXPECT_NEAR(Vec2::Distance(v.position, {1, 0}), 0.2f, 1e-4f);
            ++around;
        }
    }
    EXPECT_GE(around, 2 * 5);
}

TEST_F(LineRendererTest, FringeIsTransparentAndStraddlesTheEdge) {
    line_->SetWidth(0.3f, 0.3f);
    line_->SetColors(Color::Hex(0xff0000), Color::Hex(0xff0000));
    line_->SetPositions(std::vector<Vec2>{{0, 0}, {2, 0}});
    // The fringe is centred on the true edge at 0.15: half of 0.02 inward gives the opaque
    // vertices at 0.14, half outward the transparent ones at 0.16.
    Mesh(0.02f);
    int opaque = 0, clear = 0;
    for (const Vertex& v : vertices_) {
        float d = std::abs(v.position.y);
        if (v.color.a == 0.0f) {
            ++clear;
            EXPECT_NEAR(d, 0.16f, 1e-4f);
        } else {
            ++opaque;
            EXPECT_NEAR(d, 0.14f, 1e-4f);
        }
    }
    EXPECT_EQ(opaque, clear);
}

TEST_F(LineRendererTest, WidthAndColourFollowTheLengthFromStartToEnd) {
    line_->SetWidth(0.2f, 0.6f);
    line_->SetColors(Color::Hex(0xff0000), Color::Hex(0x0000ff));
    line_->SetPositions(std::vector<Vec2>{{0, 0}, {1, 0}, {4, 0}});
    Mesh();
    for (const Vertex& v : vertices_) {
        // The share of length counts, not the index. The middle point at x = 1 has t = 0.25, so
        // its width is 0.2 + 0.4 * 0.25 = 0.3 and its red 0.75; going by index would give t = 0.5.
        float t = v.position.x / 4.0f;
        EXPECT_NEAR(std::abs(v.position.y), 0.5f * (0.2f + 0.4f * t), 1e-4f);
        EXPECT_NEAR(v.color.r, 1.0f - t, 1e-4f);
        EXPECT_NEAR(v.color.b, t, 1e-4f);
    }
}

TEST_F(LineRendererTest, AppendingRebuildsOnlyTheEndAndMatchesAFullBuild) {
    line_->numCapVertices = 4;
    line_->numCornerVertices = 3;
    line_->SetWidth(0.3f, 0.3f);
    std::vector<Vec2> points;
    std::vector<int> rebuilt;
    for (int i = 0; i < 2000; ++i) {
        Vec2 p{i * 0.1f, std::sin(i * 0.3f) * 2.0f};
        points.push_back(p);
        if (i % 2 == 0) {
            line_->AddPosition(p);
        } else {
            // The other way the game grows a line: count up, then set the last position.
            line_->SetPositionCount(line_->positionCount() + 1);
            line_->SetPosition(line_->positionCount() - 1, p);
        }
        // Building after every single point makes each build an append to the last one; one build
        // at the end would not test that.
        Mesh();
        rebuilt.push_back(line_->lastRebuiltVertices());
    }
    std::vector<Vertex> grown = vertices_;
    std::vector<int> grownIndices = indices_;
    // Per point, the work is the same at 20 points as at 2000.
    EXPECT_LE(*std::max_element(rebuilt.begin() + 20, rebuilt.end()),
              *std::max_element(rebuilt.begin() + 10, rebuilt.begin() + 20));
    // The comparison above would also accept a cost that is steady but high, so the last append
    // gets a fixed ceiling too.
    EXPECT_LT(rebuilt.back(), 80);

    auto* fresh = GameObject::Create("fresh")->AddComponent<LineRenderer>();
    // Caps, corners and width must match the grown line, or the meshes would differ for reasons
    // other than appending.
    fresh->numCapVertices = 4;
    fresh->numCornerVertices = 3;
    fresh->SetWidth(0.3f, 0.3f);
    fresh->SetPositions(points);
    fresh->BuildMesh(0.0f, vertices_, indices_);
    // Must be an ASSERT, because the loop below indexes both vectors by the size of one.
    ASSERT_EQ(vertices_.size(), grown.size());
    EXPECT_EQ(indices_, grownIndices);
    for (size_t i = 0; i < grown.size(); ++i) {
        ASSERT_NEAR(vertices_[i].position.x, grown[i].position.x, 1e-4f) << i;
        ASSERT_NEAR(vertices_[i].position.y, grown[i].position.y, 1e-4f) << i;
    }
}

TEST_F(LineRendererTest, MovingAnInnerPointReshapesOnlyItsNeighbourhood) {
    line_->SetWidth(0.3f, 0.3f);
    std::vector<Vec2> points;
    for (int i = 0; i < 50; ++i)
        points.push_back({i * 0.5f, 0.0f});
    line_->SetPositions(points);
    Mesh();
    // Point 25 sat at (12.5, 0). Lifting it by 1 puts bends at points 24, 25 and 26 into a line
    // that had none.
    line_->SetPosition(25, {12.5f, 1.0f});
    Mesh();
    std::vector<Vertex> moved = vertices_;
    points[25] = {12.5f, 1.0f};
    auto* fresh = GameObject::Create("fresh")->AddComponent<LineRenderer>();
    fresh->SetWidth(0.3f, 0.3f);
    fresh->SetPositions(points);
    fresh->BuildMesh(0.0f, vertices_, indices_);
    ASSERT_EQ(vertices_.size(), moved.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        ASSERT_NEAR(vertices_[i].position.x, moved[i].position.x, 1e-4f) << i;
        ASSERT_NEAR(vertices_[i].position.y, moved[i].position.y, 1e-4f) << i;
    }
}

TEST_F(LineRendererTest, FewerThanTwoPointsOrRepeatedPointsDrawSafely) {
    Mesh();
    EXPECT_TRUE(vertices_.empty());
    line_->AddPosition({1, 1});
    Mesh();
    EXPECT_TRUE(vertices_.empty());
    line_->numCapVertices = 3;
    // Repeated points make segments of zero length, which have no direction; dividing by that
    // length would show up as NaN in the check below.
    line_->AddPosition({1, 1});
    line_->AddPosition({1, 1});
    line_->AddPosition({2, 1});
    Mesh();
    ASSERT_FALSE(vertices_.empty());
    for (const Vertex& v : vertices_) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    }
    // Going back to no points must empty the buffers and not leave the previous mesh in them.
    line_->SetPositionCount(0);
    Mesh();
    EXPECT_TRUE(vertices_.empty());
}

TEST_F(LineRendererTest, SharpTurnsStayNearTheLine) {
    line_->SetWidth(0.3f, 0.3f);
    // A hairpin and a full turn back, with mitred joins: no spike may shoot out.
    line_->SetPositions(std::vector<Vec2>{{0, 0}, {2, 0}, {0, 0.1f}, {2, 0.1f}, {0, 0.1f}});
    Mesh();
    for (const Vertex& v : vertices_) {
        // Allows three half widths, 0.45, past either end. An unlimited mitre, 0.15 / cos(half the
        // turn), grows without bound as the turn nears 180 degrees.
        EXPECT_LT(v.position.x, 2.0f + 0.15f * 3.0f + 1e-3f);
        EXPECT_GT(v.position.x, -0.15f * 3.0f - 1e-3f);
    }
}

TEST_F(LineRendererTest, PositionsOnAStraightRunAddNoTrianglesAndCornersStay) {
    // A densely drawn gentle curve, then a sharp corner: the curve's mesh needs a few
    // positions, the corner its own, and the outline stays on the true line.
    std::vector<Vec2> points;
    for (int i = 0; i <= 400; ++i) {
        const float x = i * 0.01f;
        points.push_back({x, 0.2f * std::sin(x)});
    }
    // Starts at 1 so that the curve's last point is not repeated, which makes 401 + 40 = 441
    // positions in all.
    for (int i = 1; i <= 40; ++i)
        points.push_back({4.0f, 0.2f * std::sin(4.0f) + i * 0.05f});
    line_->numCornerVertices = 3;
    line_->SetWidth(0.3f, 0.3f);
    line_->SetPositions(points);
    // A plain mesh position costs four vertices, an edge and a fringe vertex on each side, so the
    // limit of 441 * 4 / 10 = 176 further down leaves room for about 44 positions.
    Mesh();
    for (const Vertex& v : vertices_) {
        // Along the curve, away from its start and the corner, every edge vertex lies half a
        // width from the drawn positions, within the tolerance.
        if (v.position.x < 0.2f || v.position.x > 3.7f) continue;
        float nearest = 1e9f;
        // Stops at 399, so k + 1 reaches at most index 400, the end of the curve.
        for (size_t k = 0; k < 400; ++k)
            nearest = std::min(nearest, DistanceToSegment(v.position, points[k], points[k + 1]));
        // The outline may stray by one hundredth of the width, 0.003, plus 1e-4 for rounding.
        EXPECT_NEAR(nearest, 0.15f, 0.3f * 0.01f + 1e-4f) << v.position.x << ", " << v.position.y;
    }
    // Fewer than one mesh position in ten of the drawn ones.
    EXPECT_LT(vertices_.size(), points.size() * 4 / 10);
    // The corner at (4, ..) is still a corner: some vertex lies beyond x = 4 + 0.14.
    bool cornerOutside = false;
    for (const Vertex& v : vertices_)
        cornerOutside = cornerOutside || v.position.x > 4.0f + 0.14f;
    EXPECT_TRUE(cornerOutside);
}

}  // namespace
}  // namespace engine
