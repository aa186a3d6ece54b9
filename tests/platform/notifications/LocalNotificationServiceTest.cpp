/*
 * Starts LocalNotificationService on a state file written by the test and checks what it recovers.
 * Launch writes the file, clears the log and then builds the service, so the errors found
 * afterwards come from that reading. The table gives one damage per file and expects one error
 * that names the file and the field. The last test checks the details of surviving entries, the id
 * given to the next reminder, and that the file written back reads without errors.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/VirtualTimeSource.h"
#include "tests/support/TempDir.h"

namespace {

using platform::LocalNotificationService;
using testing::ElementsAre;
using testing::ElementsAreArray;

// A reminder and a channel as the game writes them, put beside each damaged entry: whatever is
// wrong elsewhere, they must come through.
constexpr const char* kGoodChannel =
    R"({"id": "channel_id", "name": "Default Chanel", "importance": 3, "description": "d"})";
// Its time in milliseconds falls in 2033, after the test clock's 2026, so it is still to come. The
// id 9 leaves a gap below it, which shows that new ids follow the highest one kept.
constexpr const char* kGoodReminder =
    R"({"id": 9, "channel": "channel_id", "title": "Plumora", "text": "Play", "fireAt": 2000000000000})";

class LocalNotificationServiceTest : public testing::Test {
protected:
    LocalNotificationServiceTest() : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}) {}

    std::unique_ptr<LocalNotificationService> Launch(const std::string& file) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the service opens it. An earlier file of that name is overwritten.
        std::ofstream(dir_.File(LocalNotificationService::kFileName)) << file;
        // Must come before the construction below, since the constructor reads the file and logs
        // its errors.
        engine::Log::ClearHistory();
        return std::make_unique<LocalNotificationService>(time_, dir_.path().string(), false);
    }
    // Lines of other levels are left out, so they do not upset the tests' error counts.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    engine::VirtualTimeSource time_;
    // A service held by a test body is destroyed before this member, so the directory outlasts it.
    testing_support::TempDir dir_;
};

// Each damaged file: what is still known afterwards, and the one error naming file and field.
TEST_F(LocalNotificationServiceTest, ADamagedFileCostsOnlyWhatIsDamaged) {
    const std::string good = std::string(kGoodReminder);
    const std::string channel = std::string(kGoodChannel);
    struct Case {
        std::string file;
        std::vector<std::string> channels;  // ids kept
        std::vector<int> reminders;         // ids kept
        std::string error;                  // the field and what was done
    };
    // Where one list entry is damaged, it stands before the good one, so a reader that gave up at
    // the first error would lose both. A bad name, importance, title, text or channel costs that
    // field alone; a bad id or fireAt costs the entry. The large numbers guard against wrapping:
    // 4294967297 is 2^32 + 1 and would become 1 in 32 bits, and 18446744073709551615 is 2^64 - 1
    // and would become -1 as a signed 64-bit number.
    const std::vector<Case> cases = {
        {"{oops", {}, {}, "not a JSON object; the reminders start afresh"},
        {"[1, 2]", {}, {}, "not a JSON object; the reminders start afresh"},
        {R"({"channels": 5, "pending": [)" + good + "]}",
         {},
         {9},
         "channels: must be a list; no channel is known"},
        {R"({"channels": [)" + channel + R"(], "pending": {"id": 9}})",
         {"channel_id"},
         {},
         "pending: must be a list; no reminder is pending"},
        {R"({"channels": [{"id": "c", "name": 5}, )" + channel + "]}",
         {"c", "channel_id"},
         {},
         "channels[0].name: must be text; no name"},
        {R"({"channels": [{"id": 7}, )" + channel + "]}",
         {"channel_id"},
         {},
         "channels[0].id: must be text; this channel is left out"},
        {R"({"channels": [{"name": "x"}, )" + channel + "]}",
         {"channel_id"},
         {},
         "channels[0].id: is missing; this channel is left out"},
        {R"({"channels": [{"id": "c", "importance": "high"}, )" + channel + "]}",
         {"c", "channel_id"},
         {},
         "channels[0].importance: must be a whole number from 0 to 5; default importance (3)"},
        {R"({"channels": ["c", )" + channel + "]}",
         {"channel_id"},
         {},
         "channels[0]: must be an object; this channel is left out"},
        {R"({"pending": [{"id": 1, "title": 5, "fireAt": 7}, )" + good + "]}",
         {},
         {1, 9},
         "pending[0].title: must be text; no title"},
        {R"({"pending": [{"id": 1, "text": [], "fireAt": 7}, )" + good + "]}",
         {},
         {1, 9},
         "pending[0].text: must be text; no text"},
        {R"({"pending": [{"id": 1, "channel": null, "fireAt": 7}, )" + good + "]}",
         {},
         {1, 9},
         "pending[0].channel: must be text; no channel"},
        {R"({"pending": [{"id": "1", "fireAt": 7}, )" + good + "]}",
         {},
         {9},
         "pending[0].id: must be a whole number from 1 to 2147483647; this reminder is left out"},
        {R"({"pending": [{"id": 4294967297, "fireAt": 7}, )" + good + "]}",
         {},
         {9},
         "pending[0].id: must be a whole number from 1 to 2147483647"},
        {R"({"pending": [{"fireAt": 7}, )" + good + "]}",
         {},
         {9},
         "pending[0].id: is missing; this reminder is left out"},
        {R"({"pending": [{"id": 1, "fireAt": 1.5}, )" + good + "]}",
         {},
         {9},
         "pending[0].fireAt: must be a whole number"},
        {R"({"pending": [{"id": 1, "fireAt": 18446744073709551615}, )" + good + "]}",
         {},
         {9},
         "pending[0].fireAt: must be a whole number"},
        {R"({"pending": [true, )" + good + "]}",
         {},
         {9},
         "pending[0]: must be an object; this reminder is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto service = Launch(c.file);
        std::vector<std::string> channels;
        for (const auto& ch : service->channels())
            channels.push_back(ch.id);
        // ElementsAreArray compares the order too, so the kept channels must come in the order of
        // the file.
        EXPECT_THAT(channels, ElementsAreArray(c.channels));
        // Reminders survive on their own terms: one whose channel is not in the file is kept, and
        // so is one with fireAt 7, long past on this clock.
        std::vector<int> reminders;
        for (const auto& n : service->PendingNotifications())
            reminders.push_back(n.id);
        EXPECT_THAT(reminders, ElementsAreArray(c.reminders));
        const std::vector<std::string> errors = Errors();
        // Several files lack one of the two lists altogether; the single error shows that an
        // absent list is not reported as damage.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(dir_.File(LocalNotificationService::kFileName) + ": "),
                  std::string::npos)
            << errors[0];
        // Looks for a part of the line, because the table leaves out the file's path and in some
        // rows the end of the message.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(LocalNotificationServiceTest, WhatSurvivesADamagedEntryKeepsEveryDetail) {
    auto service = Launch(std::string(R"({"channels": [)") + kGoodChannel +
                          R"(], "pending": [{"id": "x"}, )" + kGoodReminder + "]}");
    // Stops the test here if the channel is gone, since the lines below index into the list.
    ASSERT_EQ(service->channels().size(), 1u);
    EXPECT_EQ(service->channels()[0].name, "Default Chanel");
    EXPECT_EQ(service->channels()[0].importance, 3);
    EXPECT_EQ(service->channels()[0].description, "d");
    const auto pending = service->PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].channelId, "channel_id");
    EXPECT_EQ(pending[0].notification.title, "Plumora");
    EXPECT_EQ(pending[0].notification.text, "Play");
    EXPECT_EQ(pending[0].notification.fireUnixMillis, 2000000000000);
    // The next reminder takes the next id after the highest kept.
    EXPECT_EQ(service->SendNotification({"t", "x", 1}, "channel_id"), 10);
    // And the file is whole again for the launch after.
    engine::Log::ClearHistory();
    // The first service is still alive here, so the file must have been written by now and not in
    // its destructor.
    LocalNotificationService again(time_, dir_.path().string(), false);
    EXPECT_TRUE(Errors().empty());
    // The kept reminder 9 and the new 10; the damaged entry has not come back.
    EXPECT_EQ(again.PendingNotifications().size(), 2u);
}

}  // namespace
