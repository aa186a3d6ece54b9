#include "startup/LoadingController.h"

#include <gtest/gtest.h>

#include <vector>

#include "ads/AdsMediationController.h"
#include "ads/AppOpenAdManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/InstalledService.h"
#include "platform/LocalServices.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "startup/LoadingScreenBuilder.h"
#include "startup/ZarvoMainThreadDispatcher.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using platform::IAdNetworkService;
using platform::InstalledService;
using Rampline::LoadingController;

// The game scene with its loading screen, on the virtual clock at 60 frames a second; level 1
// and level 2 are served, and a local ad network in stepped mode answers the app-open manager.
class LoadingControllerTest : public game_test::GameSceneFixture {
protected:
    LoadingControllerTest()
        : services_(time_), network_(time_, platform::LocalServiceThread::Mode::Stepped) {
        engine_.AddSystem(&services_);
        network_.AttachTo(services_);
        previousNetwork_ = InstalledService<IAdNetworkService>::Install(&network_);
        AppOpenAdManager::ResetInstanceForTests();
        ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
        ServeLevels({{1, Shipped(1)}, {2, Shipped(2)}});
    }
    ~LoadingControllerTest() override {
        AppOpenAdManager::ResetInstanceForTests();
        InstalledService<IAdNetworkService>::Install(previousNetwork_);
        network_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
    }

    LoadingController* Start() {
        loading_ = LoadingScreenBuilder::Build();
        return loading_;
    }
    // Frames until the hand-over began; how many it took.
    int FramesUntilHandOver(int limit = 1000) {
        int frames = 0;
        while (!loading_->handOverStarted() && frames < limit) {
            Frames(1);
            ++frames;
            EXPECT_LT(loading_->loadingSlider->value(), 1.0f) << "frame " << frames;
        }
        return frames;
    }

    platform::LocalServices services_;
    platform::LocalAdNetworkService network_;
    IAdNetworkService* previousNetwork_ = nullptr;
    LoadingController* loading_ = nullptr;
};

TEST_F(LoadingControllerTest, TheBarTakesFiveSecondsToThreeQuartersAndThreeQuartersOfASecondMore) {
    Start();
    Frames(1);
    EXPECT_FLOAT_EQ(loading_->shownFraction(), 0.0f);
    EXPECT_EQ(loading_->loadingText->text, "Loading 0%");
    Frames(149);  // 2.5 s in: half of stage one
    EXPECT_NEAR(loading_->shownFraction(), 0.375f, 0.005f);
    Frames(150);  // 5 s in
    EXPECT_NEAR(loading_->shownFraction(), 0.75f, 0.005f);
    EXPECT_EQ(loading_->loadingText->text, "Loading 75%");
    EXPECT_FALSE(loading_->handOverStarted());

    // 45 frames of stage two, then the car starts.
    const int more = FramesUntilHandOver();
    EXPECT_NEAR(more, 46, 1);
    EXPECT_GT(loading_->loadingSlider->value(), 0.99f);
    EXPECT_LT(loading_->loadingSlider->value(), 1.0f);
    EXPECT_EQ(loading_->loadingText->text, "Loading 99%");
}

TEST_F(LoadingControllerTest, ThePencilTurnsTheOtherWayEveryFrame) {
    Start();
    std::vector<float> targets;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        targets.push_back(loading_->pencilTargetAngle());
    }
    EXPECT_EQ(targets, (std::vector<float>{0, 45, 0, 45, 0, 45}));
}

TEST_F(LoadingControllerTest, AHeldAppOpenAdvertAndThePreloadedLevelEndStageOneOnItsSecondFrame) {
    AppOpenAdManager::Instance().LoadAd();
    Seconds(1.5);
    ASSERT_TRUE(AppOpenAdManager::Instance().IsAdAvailable());
    Start();
    Frames(2);
    EXPECT_TRUE(loading_->isLevelDataLoaded);
    // Stage two began from the first frame's value: 45 frames to near full.
    const float from = loading_->shownFraction();
    EXPECT_LT(from, 0.01f);
    EXPECT_NEAR(FramesUntilHandOver(), 45, 1);
}

TEST_F(LoadingControllerTest, AFailedAppOpenLoadAlsoEndsStageOneEarly) {
    InstalledService<IAdNetworkService>::Install(nullptr);
    AppOpenAdManager::Instance().LoadAd();
    ASSERT_TRUE(AppOpenAdManager::Instance().LastLoadFailed());
    Start();
    EXPECT_LT(FramesUntilHandOver(), 60);
}

TEST_F(LoadingControllerTest, WithoutTheLevelPreloadedTheBarRunsItsFullTime) {
    // No asset store answers, so the preload never finishes; a failed app-open load alone is
    // not enough to end stage one early.
    engine_.RemoveSystem(assets_.get());
    assets_.reset();
    InstalledService<IAdNetworkService>::Install(nullptr);
    AppOpenAdManager::Instance().LoadAd();
    Start();
    EXPECT_NEAR(FramesUntilHandOver(), 346, 2);
}

TEST_F(LoadingControllerTest, APlayerOnLevel37StillGetsLevelOnePreloaded) {
    game_->SetCurrentLevel(37);
    Start();
    Frames(3);
    EXPECT_TRUE(loading_->isLevelDataLoaded);
    EXPECT_TRUE(loading_->levelPreloadSucceeded());
    ServeLevels({{37, Shipped(2)}});
    Start();
    Frames(3);
    EXPECT_TRUE(loading_->isLevelDataLoaded);
    EXPECT_FALSE(loading_->levelPreloadSucceeded());
}

TEST_F(LoadingControllerTest, TheCarDrivesAcrossThenTheScreenHandsTheGameOver) {
    game_->SetCurrentLevel(2);
    Start();
    FramesUntilHandOver();
    // The game controller was readied for the level.
    EXPECT_EQ(game_->state(), GameState::LOADING);
    engine::RectTransform& car = engine::RectTransform::Of(*loading_->carLoading);
    Seconds(0.5);
    EXPECT_GT(car.transform().localPosition().x, 0.0f);
    EXPECT_TRUE(loading_->loadingCanvas->activeSelf());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(car.transform().localPosition().x, 1080.0f - 220.0f);
    // No app-open advert and no consent service: both hand on at once.
    EXPECT_TRUE(loading_->finished());
    EXPECT_FALSE(loading_->loadingCanvas->activeSelf());
    EXPECT_TRUE(loading_->_objShowHideBanner->activeSelf());
    Frames(5);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    EXPECT_EQ(game_->currentLevel(), 2);
    EXPECT_TRUE(game_->shouldShowResumeAds);
}

}  // namespace
