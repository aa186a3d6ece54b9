#include <gtest/gtest.h>

#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

json Object(DriverProcess& game, const std::string& name) {
    return game.Send({{"cmd", "query"}, {"what", "object"}, {"name", name}});
}

void Tap(DriverProcess& game, const std::string& name) {
    json answer = game.Send({{"cmd", "tap"}, {"object", name}});
    EXPECT_EQ(answer["ok"], true) << name << ": " << answer.dump();
    game.Send({{"cmd", "frames"}, {"n", 2}});
}

// Past the loading screen, until the first level waits for its line.
void WaitForTheGame(DriverProcess& game) {
    json until = game.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}});
    ASSERT_EQ(until["met"], true) << until.dump();
}

// Two runs of the game on one data directory: the language chosen in the first launch's
// popup is the language of the second, which shows no popup.
TEST(LanguagePopupDriverTest, ThePopupAsksOnTheFirstLaunchOnly) {
    TempDir dir;
    const std::string soundLabel = "canvasSetting/panelSetting/buttonSound/label";
    {
        DriverProcess game(dir.path().string());
        WaitForTheGame(game);
        EXPECT_EQ(Object(game, "languagePopup")["active"], true);
        EXPECT_EQ(Object(game, soundLabel)["text"], "Sound");
        Tap(game, "languagePopup/popupBox/_languageBtnManager/HI");
        EXPECT_EQ(Object(game, "languagePopup/popupBox/buttonClosePopUp/label")["text"], "ठीक है");
        Tap(game, "buttonClosePopUp");
        EXPECT_EQ(Object(game, "languagePopup")["active"], false);
        game.Send({{"cmd", "quit"}});
        game.Wait();
    }
    DriverProcess game(dir.path().string());
    WaitForTheGame(game);
    EXPECT_EQ(Object(game, "languagePopup")["active"], false);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"]["LAN"], 2);
    Tap(game, "settingButton");
    EXPECT_EQ(Object(game, "canvasSetting")["active"], true);
    EXPECT_EQ(Object(game, soundLabel)["text"], "आवाज़");
    EXPECT_EQ(Object(game, "btnNoSkipLevel/label")["text"], "नहीं, धन्यवाद");
}

}  // namespace
