/*
 * Submits small triangles to a RenderQueue and checks what reaches a backend that records its
 * calls: drawing order, batching, clip state and skipping by area. Other tests compare two queues
 * to find what changed, or look for an item that covers the whole canvas. The x of a triangle
 * serves as its identity, so the x values in a call tell which items it held and in what order.
 * The last tests use the null backend alone and follow the textures it keeps for images.
 */
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"

namespace engine {
namespace {

// Remembers what it was asked to draw.
class RecordingBackend : public NullRenderBackend {
public:
    struct Call {
        TextureId texture;
        BlendMode blend;
        std::vector<float> xs;  // the x of each triangle's first vertex
        std::optional<Rect> clip;
    };
    std::vector<Call> calls;
    // The clip in force at the moment, copied into each call as it is recorded. What is left here
    // after a flush shows whether the queue cleared it.
    std::optional<Rect> clip;

    void DrawGeometry(TextureId texture, std::span<const Vertex> v, std::span<const int> idx,
                      BlendMode blend) override {
        // The base version still runs, so recording adds to its behaviour instead of replacing it.
        NullRenderBackend::DrawGeometry(texture, v, idx, blend);
        Call call{texture, blend, {}, clip};
        for (size_t i = 0; i < idx.size(); i += 3)
            call.xs.push_back(v[idx[i]].position.x);
        calls.push_back(call);
    }
    void SetClipRect(Rect r) override { clip = r; }
    void ClearClipRect() override { clip.reset(); }
};

// Makes a right triangle with corners (x, 0), (x + 1, 0) and (x, 1), so its bounds are one unit
// square. The arrays end with this call while drawing comes later, so the tests depend on the
// queue keeping the geometry itself.
void Triangle(RenderQueue& q, RenderKey key, float x, TextureId texture = kNoTexture,
              BlendMode blend = BlendMode::Alpha, std::optional<Rect> clip = std::nullopt) {
    const Vertex v[3] = {{{x, 0}, Color::White(), {}},
                         {{x + 1, 0}, Color::White(), {}},
                         {{x, 1}, Color::White(), {}}};
    const int idx[3] = {0, 1, 2};
    q.Submit(key, texture, v, idx, blend, clip);
}

TEST(RenderQueueTest, DrawsByLayerThenOrderThenSubmission) {
    RenderQueue q;
    RecordingBackend backend;
    // Each x is the place expected in the result. Layer -1 comes first despite its order of 100,
    // then layer 0 with orders -2, 0, 9 and 9, where the equal pair keeps its submission order of
    // 3 before 4, and layer 1 last.
    Triangle(q, {1, 0}, 5);
    Triangle(q, {0, 9}, 3);
    Triangle(q, {0, -2}, 1);
    Triangle(q, {0, 9}, 4);
    Triangle(q, {-1, 100}, 0);
    Triangle(q, {0, 0}, 2);
    q.Flush(backend);
    ASSERT_EQ(backend.calls.size(), 1u);  // one state: one call
    EXPECT_EQ(backend.calls[0].xs, (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(q.itemCount(), 0u);
}

TEST(RenderQueueTest, ChangesOfTextureBlendOrClipSplitTheBatchesInOrder) {
    RenderQueue q;
    RecordingBackend backend;
    Rect clip{10, 10, 50, 50};
    Triangle(q, {}, 0, 1);
    Triangle(q, {}, 1, 1);
    Triangle(q, {}, 2, 2);
    Triangle(q, {}, 3, 2, BlendMode::Additive);
    Triangle(q, {}, 4, 2, BlendMode::Additive, clip);
    // This returns to the state of the first two but cannot join them without being drawn before
    // the items in between, so six triangles make five calls.
    Triangle(q, {}, 5, 1);
    q.Flush(backend);
    ASSERT_EQ(backend.calls.size(), 5u);
    EXPECT_EQ(backend.calls[0].xs, (std::vector<float>{0, 1}));
    EXPECT_EQ(backend.calls[1].texture, 2u);
    EXPECT_EQ(backend.calls[2].blend, BlendMode::Additive);
    EXPECT_EQ(backend.calls[3].clip, clip);
    EXPECT_FALSE(backend.calls[4].clip.has_value());
    EXPECT_FALSE(backend.clip.has_value()) << "the clip is cleared after the flush";
}

TEST(RenderQueueTest, UnsortedFlushKeepsSubmissionOrder) {
    RenderQueue q;
    RecordingBackend backend;
    Triangle(q, {5, 5}, 0);
    Triangle(q, {0, 0}, 1);
    q.Flush(backend, /*sort=*/false);
    // Sorting would have put the second triangle first and given 1, 0.
    EXPECT_EQ(backend.calls[0].xs, (std::vector<float>{0, 1}));
}

TEST(RenderQueueTest, ChangedAreasCoverTheOldAndNewPlaceOfEachItemThatMoved) {
    RenderQueue shown, now;
    for (float x : {0.0f, 10.0f, 50.0f})
        Triangle(shown, {0, 0}, x);
    for (float x : {0.0f, 14.0f, 52.0f})
        Triangle(now, {0, 0}, x);
    std::vector<Rect> areas;
    ASSERT_TRUE(now.ChangedAreas(shown, areas));
    ASSERT_EQ(areas.size(), 2u);  // the still one has none
    // The triangle moved from 10..11 to 14..15, so one area from 10 to 15 covers both places. The
    // other went from 50..51 to 52..53, which gives a width of 3.
    EXPECT_EQ(areas[0], (Rect{10, 0, 5, 1}));
    EXPECT_EQ(areas[1], (Rect{50, 0, 3, 1}));

    struct Case {
        const char* name;
        std::function<void(RenderQueue&)> make;
    };
    // Changes that cannot be told as moved items: another count, texture or key, or a NaN
    // position, which compares false with every limit and so has no usable bounds.
    const Case different[] = {
        {"one item more",
         [](RenderQueue& q) {
             for (float x : {0.0f, 10.0f, 50.0f, 60.0f})
                 Triangle(q, {0, 0}, x);
         }},
        {"another texture",
         [](RenderQueue& q) {
             Triangle(q, {0, 0}, 0);
             Triangle(q, {0, 0}, 10, 7);
             Triangle(q, {0, 0}, 50);
         }},
        {"another order",
         [](RenderQueue& q) {
             Triangle(q, {0, 0}, 0);
             Triangle(q, {0, 3}, 10);
             Triangle(q, {0, 0}, 50);
         }},
        {"geometry off every bound",
         [](RenderQueue& q) {
             Triangle(q, {0, 0}, 0);
             Triangle(q, {0, 0}, std::nanf(""));
             Triangle(q, {0, 0}, 50);
         }},
    };
    for (const Case& c : different) {
        SCOPED_TRACE(c.name);
        RenderQueue other;
        c.make(other);
        // One rectangle is put in beforehand so that both clearing the list and adding to it would
        // show.
        areas.assign(1, Rect{1, 2, 3, 4});
        EXPECT_FALSE(other.ChangedAreas(shown, areas));
        EXPECT_EQ(areas.size(), 1u) << "what was there before stays, nothing is added";
    }
}

TEST(RenderQueueTest, DrawingInAnAreaSkipsItemsFarFromItAndKeepsTheItems) {
    RenderQueue q;
    RecordingBackend backend;
    Triangle(q, {0, 0}, 0);
    Triangle(q, {0, 0}, 100, 3);  // between two of the same state
    Triangle(q, {0, 0}, 5);
    Triangle(q, {0, 0}, 200, kNoTexture, BlendMode::Alpha, Rect{0, 0, 1, 1});  // clipped away
    // The area runs from x = -2 to 8. It leaves out the item at 100, so the items at 0 and 5
    // become neighbours of equal state and share a call. The item at 200 has a clip inside the
    // area, but nothing of it falls within that clip.
    const Rect near{-2, -2, 10, 5};
    q.Draw(backend, &near);
    ASSERT_EQ(backend.calls.size(), 1u);  // the two near ones meet in one call
    EXPECT_EQ(backend.calls[0].xs, (std::vector<float>{0, 5}));
    EXPECT_EQ(q.itemCount(), 4u);
    backend.calls.clear();
    q.Draw(backend);
    // Without an area nothing is skipped. The item at 100 again separates its neighbours and the
    // clipped one has a state of its own, so there are four calls.
    EXPECT_EQ(backend.calls.size(), 4u);
}

TEST(RenderQueueTest, ACoverIsOneOpaqueQuadOverTheWholeCanvas) {
    const Vertex corners[4] = {{{0, 0}, Color::White(), {}},
                               {{1080, 0}, Color::White(), {}},
                               {{1080, 1920}, Color::White(), {}},
                               {{0, 1920}, Color::White(), {}}};
    struct Case {
        const char* name;
        std::vector<int> indices;
        TextureId texture;
        BlendMode blend;
        bool covers;
    };
    // The third and fourth cases have triangles whose areas add up to the whole canvas yet leave
    // part of it bare, so a sum of areas is not enough. Additive blending and a texture that may
    // be see-through let what lies beneath show.
    const Case cases[] = {
        {"two halves", {0, 1, 2, 0, 2, 3}, kNoTexture, BlendMode::Alpha, true},
        {"the other diagonal", {0, 1, 3, 1, 2, 3}, kNoTexture, BlendMode::Alpha, true},
        {"one half twice", {0, 1, 2, 2, 0, 1}, kNoTexture, BlendMode::Alpha, false},
        {"two overlapping halves", {0, 1, 2, 0, 1, 3}, kNoTexture, BlendMode::Alpha, false},
        {"added light", {0, 1, 2, 0, 2, 3}, kNoTexture, BlendMode::Additive, false},
        {"a texture not known opaque", {0, 1, 2, 0, 2, 3}, 4, BlendMode::Alpha, false},
    };
    NullRenderBackend backend;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderQueue q;
        Triangle(q, {0, 0}, 3);
        q.Submit({0, 0}, c.texture, corners, c.indices, c.blend);
        Triangle(q, {0, 0}, 7);
        // The quad is submitted between two small triangles, so its index is 1, and neither
        // triangle may be taken for a cover.
        EXPECT_EQ(q.LastCover(backend), c.covers ? std::optional<size_t>(1) : std::nullopt);
    }
}

TEST(RenderBackendImageTest, UploadsOnFirstUseAndAgainOnlyWhenTheImageChanges) {
    NullRenderBackend backend;
    Image image(4, 4);
    TextureId id = backend.TextureFor(image);
    EXPECT_NE(id, kNoTexture);
    EXPECT_EQ(backend.TextureFor(image), id);
    EXPECT_EQ(backend.textureUploadCount(), 1);
    image.SetPixel(0, 0, Color::Black());
    // After this the next request uploads again under the same id, so the count rises to 2 while
    // the id stays valid.
    image.MarkChanged();
    EXPECT_EQ(backend.TextureFor(image), id);
    EXPECT_EQ(backend.textureUploadCount(), 2);
    EXPECT_EQ(backend.TextureFor(Image{}), kNoTexture);
    backend.ForgetImage(image.id());
    // The empty image got no texture, so forgetting the one real image leaves none alive.
    EXPECT_EQ(backend.liveTextures(), 0u);
}

TEST(RenderBackendImageTest, TexturesNotAskedForAWhileAreDropped) {
    NullRenderBackend backend;
    Image kept(2, 2), dropped(2, 2);
    backend.TextureFor(kept);
    backend.TextureFor(dropped);
    // Only the kept image is asked for in each frame. Both counts must fall to one, which shows
    // that the other texture itself was released and not just its cache entry.
    for (int frame = 0; frame < 600; ++frame) {
        backend.BeginFrame(Color::Black());
        backend.TextureFor(kept);
    }
    EXPECT_EQ(backend.cachedImageTextures(), 1u);
    EXPECT_EQ(backend.liveTextures(), 1u);
}

}  // namespace
}  // namespace engine
