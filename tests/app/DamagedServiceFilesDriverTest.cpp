// The real game started on a data directory whose service files are damaged (edited by hand, or
// cut short): it starts, plays and quits as usual, and names each damaged file and field once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

TEST(DamagedServiceFilesDriverTest, TheGameStartsPlaysAndNamesEachDamagedFieldOnce) {
    testing_support::TempDir dir;
    const struct {
        const char* file;
        const char* text;
        const char* error;  // the start of the error the log must hold, after the path
    } files[] = {
        {"notifications.json",
         R"({"channels": [{"id": "channel_id", "name": 5}],)"
         R"( "pending": [{"id": 3, "title": [], "fireAt": 4102444800000}]})",
         ": channels[0].name: must be text"},
        {"permissions.json", R"({"granted": [17]})", ": granted[0]: must be a permission's name"},
        {"remote_config.json", R"({"values": {"show_interstitial_ads_interval": [30]}})",
         "\"values.show_interstitial_ads_interval\""},
    };
    for (const auto& f : files)
        std::ofstream(dir.File(f.file)) << f.text;

    testing_support::DriverProcess driver(dir.path().string());
    ASSERT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}})["met"], true);
    ASSERT_EQ(driver.Send({{"cmd", "load_level"}, {"level", 1}})["state"], "WAITDRAW");
    const json log = driver.Send({{"cmd", "query"}, {"what", "log"}});
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        int named = 0;
        for (const auto& line : log["log"]) {
            const std::string text = line["text"];
            named += line["level"] == "error" && text.find(dir.File(f.file)) == 0 &&
                     text.find(f.error) != std::string::npos;
        }
        EXPECT_EQ(named, 1);
    }
    // The reminder that was damaged in its title only is still pending.
    std::ifstream kept(dir.File("notifications.json"));
    const json reminders = json::parse(kept, nullptr, false);
    ASSERT_TRUE(reminders.is_object());
    ASSERT_EQ(reminders["pending"].size(), 1u);
    EXPECT_EQ(reminders["pending"][0]["id"], 3);
}

}  // namespace
