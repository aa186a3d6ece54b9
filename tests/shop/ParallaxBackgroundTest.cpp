/*
 * Checks where a parallax background puts its layers as the camera moves, using a camera and three
 * tiled layers built by hand. The fixture assigns layers and speeds before any frame runs. The
 * first frame measures layer 0 and records the starting points, so each test runs one frame before
 * it relies on them. Later frames shift the layers from those points.
 */
#include "shop/ParallaxBackground.h"

#include <gtest/gtest.h>

#include "engine/render/Camera2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// A camera at (2, 1) and three layers 10 m wide at speeds 0, 0.5 and 1.
class ParallaxBackgroundTest : public testing_support::EngineFixture {
protected:
    ParallaxBackgroundTest() {
        camera = GameObject::Create("Main Camera");
        camera->transform().SetPosition({2.0f, 1.0f});
        camera->AddComponent<engine::Camera2D>();
        parallax = GameObject::Create("Background")->AddComponent<ParallaxBackground>();
        const float speeds[] = {0.0f, 0.5f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            GameObject* layer = GameObject::Create("Layer_" + std::to_string(i));
            auto* art = layer->AddComponent<engine::SpriteRenderer>();
            art->drawMode = engine::SpriteDrawMode::Tiled;
            art->size = {10.0f, 19.2f};
            parallax->Layer_Objects[static_cast<size_t>(i)].reset(layer);
            parallax->Layer_Speed[static_cast<size_t>(i)] = speeds[i];
        }
    }
    Vec2 LayerAt(int i) const {
        return parallax->Layer_Objects[static_cast<size_t>(i)]->transform().position();
    }

    GameObject* camera = nullptr;
    ParallaxBackground* parallax = nullptr;
};

TEST_F(ParallaxBackgroundTest, FirstFrameMeasuresLayerZeroAndAnchorsEveryLayerAtTheCamera) {
    Frames(1);
    EXPECT_FLOAT_EQ(parallax->boundSizeX, 10.0f);
    EXPECT_FLOAT_EQ(parallax->sizeX, 1.0f);
    EXPECT_FLOAT_EQ(parallax->startPos[0], 2.0f);
    // Slot 6 has no layer object here, yet its start is anchored too.
    EXPECT_FLOAT_EQ(parallax->startPos[6], 2.0f);
}

TEST_F(ParallaxBackgroundTest, LayersFollowTheCameraAtTheirSpeeds) {
    Frames(1);
    camera->transform().SetPosition({6.0f, 3.0f});
    Frames(1);
    // A layer's x is its start plus the camera's x times its speed: 2 + 6 * 0.5 = 5 for layer 1.
    // The y is simply the camera's.
    EXPECT_EQ(LayerAt(0), (Vec2{2.0f, 3.0f}));  // with the world
    EXPECT_EQ(LayerAt(1), (Vec2{5.0f, 3.0f}));  // half way
    EXPECT_EQ(LayerAt(2), (Vec2{8.0f, 3.0f}));  // with the camera
}

TEST_F(ParallaxBackgroundTest, LayerLeftBehindJumpsAheadByItsWidth) {
    Frames(1);
    camera->transform().SetPosition({14.5f, 1.0f});  // 12.5 m on: layer 0 is more than 10 m behind
    Frames(1);
    EXPECT_FLOAT_EQ(parallax->startPos[0], 12.0f);
    EXPECT_FLOAT_EQ(parallax->startPos[2],
                    2.0f);  // a layer moving with the camera never falls behind
    camera->transform().SetPosition({-10.5f, 1.0f});
    Frames(1);
    // Going back undoes the jump, 12 - 10 = 2. The start moves by one width in a frame, even with
    // the camera 12.5 m away from it.
    EXPECT_FLOAT_EQ(parallax->startPos[0], 2.0f);
}

TEST_F(ParallaxBackgroundTest, CameraMovesItselfWhenAsked) {
    parallax->Camera_Move = true;
    Frames(1);
    const float x = camera->transform().position().x;
    Frames(60);
    // 1.5 m over 60 frames is 0.025 m a frame.
    EXPECT_NEAR(camera->transform().position().x - x, 1.5f, 1e-3f);
}

}  // namespace
