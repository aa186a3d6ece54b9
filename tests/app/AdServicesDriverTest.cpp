// The local advert and consent stand-ins as the driver reaches them in the real game, with the
// test adverts and the consent form they put on screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/GameDriverFixture.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

json Ads(DriverProcess& driver) {
    return driver.Send({{"cmd", "query"}, {"what", "ads"}})["ads"];
}

int CountOf(const json& ads, const std::string& key, const std::string& value,
            const std::string& format) {
    int n = 0;
    for (const json& entry : ads) {
        if (entry.value(key, "") == value && entry.value("format", "") == format) ++n;
    }
    return n;
}

json UntilActive(DriverProcess& driver, const std::string& object, bool active = true) {
    return driver.Send({{"cmd", "until"}, {"object", object}, {"active", active}, {"timeout", 10}});
}

// In the EEA the consent gate shows the form; the dialog is up until it is answered, by a tap on
// either button or, in headless runs, by itself after form_seconds; start-up then goes on.
TEST(AdServicesDriverTest, TheConsentFormIsADialogAnsweredByATapOrByItself) {
    struct Case {
        const char* tap;  // nullptr: let it answer by itself
        double formSeconds;
        const char* answer;
    };
    for (const Case& c :
         {Case{"consentDeclineButton", 20, "no_consent"},
          Case{"consentAcceptButton", 20, "consent"}, Case{nullptr, 3, "consent"}}) {
        SCOPED_TRACE(c.tap ? c.tap : "by itself");
        TempDir dir;
        DriverProcess driver(dir.path().string());
        ASSERT_EQ(driver.Send({{"cmd", "consent"},
                               {"config", {{"eea", true}, {"form_seconds", c.formSeconds}}}})["ok"],
                  true);
        ASSERT_EQ(UntilActive(driver, "consentForm")["met"], true);
        if (c.tap) {
            EXPECT_EQ(driver.Send({{"cmd", "tap"}, {"object", c.tap}})["ok"], true);
        }
        json gone = UntilActive(driver, "consentForm", false);
        ASSERT_EQ(gone["met"], true);
        EXPECT_NEAR(gone["seconds"].get<double>(), c.tap ? 0.0 : c.formSeconds, 0.1);

        const json ads = Ads(driver);
        EXPECT_EQ(CountOf(ads, "callback", "form_answered", "consent"), 1);
        EXPECT_EQ(CountOf(ads, "op", "answer_form", "consent"), c.tap ? 1 : 0);
        for (const json& entry : ads) {
            if (entry.value("callback", "") == "form_answered") {
                EXPECT_EQ(entry["answer"], c.answer);
            }
        }
        EXPECT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"],
                  true);
    }
}

// The device placed in the EEA from the command line: the first start asks, the next start on
// the same data directory remembers the answered form and asks the service nothing.
TEST(AdServicesDriverTest, TheRegionOptionAsksOnTheFirstStartOnly) {
    TempDir dir;
    {
        DriverProcess driver(dir.path().string(), {"--region", "eea"});
        ASSERT_EQ(UntilActive(driver, "consentForm")["met"], true);
        ASSERT_EQ(UntilActive(driver, "consentForm", false)["met"], true);
        driver.Send({{"cmd", "frames"}, {"n", 2}});  // the flag is stored a frame later
        EXPECT_EQ(CountOf(Ads(driver), "op", "update", "consent"), 1);
        driver.Send({{"cmd", "quit"}});
    }
    DriverProcess again(dir.path().string(), {"--region", "eea"});
    EXPECT_EQ(again.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"], true);
    EXPECT_EQ(CountOf(Ads(again), "op", "update", "consent"), 0);
    EXPECT_FALSE(again.Send({{"cmd", "query"}, {"what", "object"}, {"name", "consentForm"}})
                     .value("active", false));
}

class AdServicesGameTest : public testing_support::GameDriverFixture {
protected:
    std::string Text(const std::string& name) { return Query("object", name).value("text", ""); }
};

// A bad app-open field refuses the whole command, the valid interstitial part included; the
// interstitial then shows its card for the default time, and its close button closes it once.
TEST_F(AdServicesGameTest, ABadFieldChangesNothingAndTheCloseButtonClosesTheAdvertOnce) {
    json refused = driver.Send(
        {{"cmd", "ads"},
         {"config",
          {{"interstitial", {{"watch_seconds", 0.5}}}, {"app_open", {{"fill", "yes"}}}}}});
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused.value("error", "").find("app_open.fill"), std::string::npos);

    // Level 1 shows no interstitials; the first one after it is due at once.
    ASSERT_EQ(driver.Send({{"cmd", "load_level"}, {"level", 2}})["ok"], true);
    driver.Send({{"cmd", "advance"}, {"seconds", 2}});
    ASSERT_EQ(Until("WAITDRAW")["met"], true);
    ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "restartButton"}})["ok"], true);
    ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "confirmButton"}})["ok"], true);
    ASSERT_EQ(::UntilActive(driver, "testAdCard")["met"], true);
    driver.Send({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(Text("testAdCountdown"), "Closes in 4 seconds");
    EXPECT_EQ(Text("testAdPlacement"), "Placement: Restart");

    ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "testAdCloseButton"}})["ok"], true);
    ASSERT_EQ(::UntilActive(driver, "testAdCard", false)["met"], true);
    driver.Send({{"cmd", "advance"}, {"seconds", 6}});
    EXPECT_EQ(Until("WAITDRAW")["met"], true);

    const json ads = Ads(driver);
    EXPECT_EQ(CountOf(ads, "op", "close", "interstitial"), 1);
    EXPECT_EQ(CountOf(ads, "callback", "hidden", "interstitial"), 1);
    std::set<std::string> services;
    double last = 0;
    for (const json& entry : ads) {
        services.insert(entry["service"].get<std::string>());
        EXPECT_GE(entry["t"].get<double>(), last);
        last = entry["t"].get<double>();
    }
    EXPECT_EQ(services, (std::set<std::string>{"mediation", "consent"}));
}

// A full-screen advert's close button lies over the settings button. A press made for the
// advert must not reach it: neither the second press of a double click on the close button, nor
// a press on the close button just as the advert closes by itself. Every interstitial is due
// here, so a press that reached the settings button would ask for its advert too.
struct AdvertClosePress {
    const char* name;
    bool byCloseButton;  // else the advert closes by itself
    double after;        // seconds from the advert's close to the press
};

void PrintTo(const AdvertClosePress& c, std::ostream* os) {
    *os << c.name;
}

class AdvertClosePressTest : public testing_support::GameDriverFixture,
                             public ::testing::WithParamInterface<AdvertClosePress> {
protected:
    AdvertClosePressTest()
        : GameDriverFixture(
              {{{"cmd", "remote_config"},
                {"values", {{"show_interstitial_ads_interval", 0}}},
                {"fetch", "success"}},
               {{"cmd", "ads"}, {"config", {{"interstitial", {{"watch_seconds", 3}}}}}}}) {}

    // A press and its release at a point of the 1080 x 1920 canvas, one frame apart.
    void PressAt(double x, double y) {
        ASSERT_EQ(driver.Send({{"cmd", "press"}, {"x", x}, {"y", y}, {"space", "screen"}})["ok"],
                  true);
        driver.Send({{"cmd", "frames"}, {"n", 1}});
        driver.Send({{"cmd", "release"}});
        driver.Send({{"cmd", "frames"}, {"n", 1}});
    }
    // Whether the settings button took a press: its panel is open or its advert was asked for.
    bool SettingsReacted() {
        return Active("canvasSetting") ||
               CountOf(Ads(driver), "placement", "Settings_Open", "interstitial") > 0;
    }
};

TEST_P(AdvertClosePressTest, APressMeantForTheAdvertNeverReachesTheButtonBeneathIt) {
    const AdvertClosePress& c = GetParam();
    LoadLevel(2);
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    ASSERT_EQ(Tap("confirmButton")["ok"], true);
    ASSERT_EQ(UntilActive("testAdCloseButton", true, 10)["met"], true);
    const json close = Query("object", "testAdCloseButton");
    const json settings = Query("object", "settingButton");
    const double x = close["x"].get<double>();
    const double y = close["y"].get<double>();
    // The close button really covers the settings button.
    ASSERT_NEAR(x, settings["x"].get<double>(), 60);
    ASSERT_NEAR(y, settings["y"].get<double>(), 60);

    if (c.byCloseButton) {
        PressAt(x, y);
    } else {
        // The advert goes by itself, and the game's cover with it.
        ASSERT_EQ(UntilActive("AdsCoverPanel", false, 10)["met"], true);
    }
    ASSERT_FALSE(Active("testAdCloseButton"));
    if (c.after > 0) Advance(c.after);
    PressAt(x, y);
    EXPECT_FALSE(SettingsReacted());
    EXPECT_EQ(Until("WAITDRAW", 10)["met"], true);

    // Once the advert has gone, the same press is the settings button's.
    Advance(1.0);
    EXPECT_FALSE(SettingsReacted());
    PressAt(settings["x"].get<double>(), settings["y"].get<double>());
    Advance(0.1);
    EXPECT_TRUE(SettingsReacted());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, AdvertClosePressTest,
    ::testing::Values(AdvertClosePress{"DoubleClickOnTheCloseButton", true, 0.1},
                      AdvertClosePress{"SlowDoubleClickOnTheCloseButton", true, 0.25},
                      AdvertClosePress{"PressAsTheAdvertClosesByItself", false, 0.0},
                      AdvertClosePress{"PressJustAfterTheAdvertClosedByItself", false, 0.2}),
    [](const ::testing::TestParamInfo<AdvertClosePress>& info) { return info.param.name; });

}  // namespace
