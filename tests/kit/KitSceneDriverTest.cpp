// The service kit's scene in the real game, headless: build/plumora --headless --scene kit.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Each test starts its own driver process on the kit scene and sees the game only through JSON
// replies. The directory is declared before the driver because its path is a constructor argument.
class KitSceneDriverTest : public ::testing::Test {
protected:
    KitSceneDriverTest() : driver_(dir_.path().string(), {"--scene", "kit"}) {}

    json Kit() { return driver_.Send({{"cmd", "query"}, {"what", "kit"}})["kit"]; }
    // A reply without an active key counts as inactive.
    bool Active(const std::string& name) {
        return driver_.Send({{"cmd", "query"}, {"what", "object"}, {"name", name}})
            .value("active", false);
    }
    void Advance(double seconds) {
        // A failed ASSERT leaves only this helper. The test itself carries on with the failure
        // recorded.
        ASSERT_EQ(true, driver_.Send({{"cmd", "advance"}, {"seconds", seconds}})["ok"]);
    }
    // The reply is returned so a test can also check that a touch was refused.
    json Touch(int id, const char* phase, double x, double y) {
        return driver_.Send({{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", x}, {"y", y}});
    }
    void Frames(int n) { driver_.Send({{"cmd", "frames"}, {"n", n}}); }

    testing_support::TempDir dir_;
    testing_support::DriverProcess driver_;
};

TEST_F(KitSceneDriverTest, TheLaunchScreenRunsItsBarShowsTheOpeningAdvertThenTheBanner) {
    Advance(0.5);
    EXPECT_TRUE(Active("LoadingScreen"));
    EXPECT_TRUE(Active("_loadingPopUp"));
    const double early = Kit()["loading"].get<double>();
    EXPECT_GT(early, 0.0);
    EXPECT_LT(early, 20.0);
    EXPECT_FALSE(Kit()["openGame"].get<bool>());

    Advance(2.0);  // the first app-open advert has loaded and is on screen
    EXPECT_TRUE(Kit()["isShowingAd"].get<bool>());
    EXPECT_TRUE(Active("testAdCard"));

    Advance(6.0);  // it closed by itself: the game opens with the collapsible banner
    // One reply is kept so the checks on it describe the same moment, 8.5 seconds into the launch.
    const json kit = Kit();
    EXPECT_TRUE(kit["openGame"].get<bool>());
    EXPECT_FALSE(Active("LoadingScreen"));
    EXPECT_EQ(100.0, kit["loading"].get<double>());
    EXPECT_TRUE(kit["collapsibleBannerShowing"].get<bool>());
    EXPECT_TRUE(Active("testAdBanner"));
    EXPECT_EQ(json::array({"android.permission.POST_NOTIFICATIONS"}), kit["permissionRequests"]);
}

TEST_F(KitSceneDriverTest, TwoDoneConditionsEndTheBarAndAnUnknownOneIsRefusedQuietly) {
    Advance(0.5);
    EXPECT_EQ(true, driver_.Send({{"cmd", "kit_condition"}, {"id", 0}})["ok"]);
    // Id 7 lies outside the two conditions. The command is still accepted, and the array below
    // shows that only the first condition changed.
    EXPECT_EQ(true, driver_.Send({{"cmd", "kit_condition"}, {"id", 7}})["ok"]);
    EXPECT_EQ(json::array({true, false}), Kit()["conditions"]);
    EXPECT_EQ(true, driver_.Send({{"cmd", "kit_condition"}, {"id", 1}})["ok"]);
    // The rest of the bar fills in 0.2 seconds once both conditions are done, so 0.3 is enough to
    // see it end.
    Advance(0.3);
    EXPECT_EQ(100.0, Kit()["loading"].get<double>());
    EXPECT_FALSE(Active("_loadingPopUp"));
    // An id that is not a number is refused by the command itself, unlike the number 7 above.
    EXPECT_EQ(false, driver_.Send({{"cmd", "kit_condition"}, {"id", "one"}})["ok"]);
}

TEST_F(KitSceneDriverTest, TheDeveloperGestureRevealsTheDebugLog) {
    Advance(0.5);
    EXPECT_FALSE(Active("NotiManager"));
    // These three touches are never ended, so they stay held near three corners while a fourth
    // finger taps the centre.
    Touch(1, "began", 60, 1860);
    Touch(2, "began", 1020, 1860);
    Touch(3, "began", 1020, 60);
    Frames(1);
    for (int tap = 0; tap < 5; ++tap) {
        Touch(4, "began", 540, 960);
        // Frames between the phases let the game see the press and the release separately, so the
        // loop gives five distinct taps.
        Frames(1);
        Touch(4, "ended", 540, 960);
        Frames(2);
    }
    EXPECT_EQ(5, Kit()["devTapCount"].get<int>());
    EXPECT_TRUE(Active("NotiManager"));
    // A touch id of 12 and an unknown phase name are both refused.
    EXPECT_EQ(false, Touch(12, "began", 0, 0)["ok"]);
    EXPECT_EQ(false, Touch(1, "pressed", 0, 0)["ok"]);
}

TEST_F(KitSceneDriverTest, ARemoteForceUpdateForAnotherVersionShowsTheUpdatePrompt) {
    // The value of FORCE_UPDATE is itself JSON inside a string, hence the escaped quotes. It is
    // set before time advances so that the launch's fetch finds it.
    ASSERT_EQ(true, driver_.Send(json::parse(R"({"cmd":"remote_config","fetch":"success","values":
                  {"FORCE_UPDATE":"{\"version\":\"99.0.0\",\"force\":false}"}})"))["ok"]);
    Advance(3.0);
    EXPECT_TRUE(Kit()["fetchDone"].get<bool>());
    Advance(1.5);
    EXPECT_TRUE(Kit()["forceUpdateShown"].get<bool>());
    // The opening advert covers it until it closes.
    Advance(4.0);
    // The prompt is already reported as shown at 4.5 seconds, but the tap has to wait until the
    // advert no longer covers the button.
    ASSERT_EQ(true, driver_.Send({{"cmd", "tap"}, {"object", "_forceUpdateNo"}})["ok"]);
    Frames(2);
    EXPECT_FALSE(Kit()["forceUpdateShown"].get<bool>());
}

TEST_F(KitSceneDriverTest, OfflineTheNoInternetNoticeShowsAndTheLaunchStillEnds) {
    // The connection is cut before the first advance, so the launch runs offline from its start.
    ASSERT_EQ(true, driver_.Send({{"cmd", "network"}, {"reachable", false}})["ok"]);
    Advance(1.0);
    EXPECT_TRUE(Active("_noInternetDebug"));
    Advance(3.0);
    EXPECT_TRUE(Kit()["openGame"].get<bool>());
}

}  // namespace
