/*
 * Drives the reminder component through its touch handler and checks what ends up pending,
 * delivered or asked of the player. The component reaches the permission and notification services
 * through InstalledService, so both must be installed before a touch. Time is simulated, which
 * lets a day pass within a test. State lives in three places that matter here: the statics in
 * Ultility::common, PlayerPrefs, and the reminder file, which carries pending notifications from
 * one service object to the next.
 */
#include "services/BasicNotifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/LocalServices.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/permissions/LocalPermissionService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::INotificationService;
using platform::InstalledService;
using platform::IPermissionService;
using platform::LocalNotificationService;
using platform::LocalPermissionService;

// One day in milliseconds, 86,400,000, the unit of UnixMillis() and fireUnixMillis.
constexpr int64_t kDay = 24 * 3'600'000LL;

// The reminder component over the local permission and notification stand-ins, whose files
// live in a data directory of the test's own.
class BasicNotificationsTest : public testing_support::EngineFixture {
protected:
    // The statics are reset first because they outlive a single test and could still say that the
    // permission had been asked for. dir_ is declared ahead of notifications_, so its path is
    // ready when the service is constructed.
    BasicNotificationsTest()
        : services_(time_),
          permissions_(time_, platform::LocalServiceThread::Mode::Stepped),
          notifications_(
              std::make_unique<LocalNotificationService>(time_, dir_.path().string(), false)) {
        Ultility::common::ResetForTests();
        engine_.AddSystem(&services_);
        permissions_.AttachTo(services_);
        InstalledService<IPermissionService>::Install(&permissions_);
        Install();
    }
    // Both installed pointers are cleared before the objects behind them go, since the members are
    // destroyed after this body.
    ~BasicNotificationsTest() override {
        InstalledService<INotificationService>::Install(nullptr);
        InstalledService<IPermissionService>::Install(nullptr);
        if (notifications_) engine_.RemoveSystem(notifications_.get());
        permissions_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
        Ultility::common::ResetForTests();
    }
    // Registers the current service twice: with the engine, so that it runs each frame, and as the
    // one the component finds.
    void Install() {
        engine_.AddSystem(notifications_.get());
        InstalledService<INotificationService>::Install(notifications_.get());
    }
    // The next launch on the same data directory.
    void Relaunch() {
        // The old service is taken out of both places before it is replaced, or they would keep a
        // pointer to a destroyed object. The assignment builds the new service before it destroys
        // the old one, so a save made in the destructor would come too late for a constructor that
        // reads the file.
        InstalledService<INotificationService>::Install(nullptr);
        engine_.RemoveSystem(notifications_.get());
        notifications_ =
            std::make_unique<LocalNotificationService>(time_, dir_.path().string(), false);
        Install();
    }
    // Creates a new object on each call, so calling it twice gives two components on separate
    // objects.
    BasicNotifications* Make() {
        auto* n =
            engine::GameObject::Create("BasicNotifications")->AddComponent<BasicNotifications>();
        return n;
    }

    testing_support::TempDir dir_;
    platform::LocalServices services_;
    LocalPermissionService permissions_;
    std::unique_ptr<LocalNotificationService> notifications_;
};

TEST_F(BasicNotificationsTest, TwoCallsLeaveOneReminderADayAfterTheSecond) {
    permissions_.SetGranted(BasicNotifications::kPermission, true);
    BasicNotifications* n = Make();
    n->onTouchSendNativeNotification();
    Seconds(3600);
    // Taken an hour after the first touch. A reminder left from that touch would fire 3,600,000 ms
    // too early to match the check below.
    const int64_t second = time_.UnixMillis();
    n->onTouchSendNativeNotification();
    const auto pending = notifications_->PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.fireUnixMillis, second + kDay);
    EXPECT_EQ(pending[0].channelId, "channel_id");
    EXPECT_EQ(pending[0].notification.title, "Plumora");
    EXPECT_EQ(pending[0].notification.text,
              "Hello my friend, today you haven't played Plumora yet, play it now!");
    ASSERT_EQ(notifications_->channels().size(), 1u);
    EXPECT_EQ(notifications_->channels()[0].name, "Default Chanel");
    EXPECT_EQ(notifications_->channels()[0].importance, 3);
    // The permission was granted beforehand, so the player must not be asked.
    EXPECT_TRUE(permissions_.Requests().empty());
}

TEST_F(BasicNotificationsTest, WithoutThePermissionAndWithTheQuestionAskedNothingHappens) {
    // Marks the question as already asked. Since the permission was not granted, the touch must
    // neither ask again nor schedule anything.
    Ultility::common::request_permission_notify = 1;
    BasicNotifications* n = Make();
    n->onTouchSendNativeNotification();
    Seconds(1);
    EXPECT_TRUE(permissions_.Requests().empty());
    EXPECT_TRUE(notifications_->PendingNotifications().empty());
}

TEST_F(BasicNotificationsTest, ThePermissionIsAskedOnceAcrossLaunchesWhateverTheAnswer) {
    permissions_.SetAnswer(IPermissionService::Answer::Denied);
    BasicNotifications* n = Make();
    n->onTouchSendNativeNotification();
    Seconds(1);
    EXPECT_EQ(permissions_.Requests().size(), 1u);
    EXPECT_TRUE(notifications_->PendingNotifications().empty());  // nothing while asking
    n->onTouchSendNativeNotification();
    Seconds(1);
    EXPECT_EQ(permissions_.Requests().size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Ultility::common::REQUEST_PERMISSION_NOTIFY), 1);
    // The next launch reads the saved question.
    engine::GameObject::Destroy(&n->gameObject());
    Frames(1);
    // Clears the statics as a new process would, so only the value saved in PlayerPrefs can hold
    // back a second question.
    Ultility::common::ResetForTests();
    Make()->onTouchSendNativeNotification();
    Seconds(1);
    EXPECT_EQ(permissions_.Requests().size(), 1u);
}

TEST_F(BasicNotificationsTest, TheReminderOutlivesTheLaunchAndShowsWhenDue) {
    permissions_.SetGranted(BasicNotifications::kPermission, true);
    Make()->onTouchSendNativeNotification();
    Relaunch();
    ASSERT_EQ(notifications_->PendingNotifications().size(), 1u);
    int shownOnDesktop = 0;
    notifications_->SetDesktopNotifier([&](const platform::LocalNotification&) {
        ++shownOnDesktop;
        return true;
    });
    Seconds(60);
    EXPECT_TRUE(notifications_->delivered().empty());
    // Moves the clock a whole day in one jump instead of running its frames. With the 60 seconds
    // above, the reminder is a minute overdue when the next frame looks at it.
    time_.Advance(24 * 3600.0);
    Frames(1);
    EXPECT_EQ(notifications_->delivered().size(), 1u);
    EXPECT_TRUE(notifications_->PendingNotifications().empty());
    // Not a desktop run: logged only.
    EXPECT_EQ(shownOnDesktop, 0);
    // Delivery must also have removed the reminder from the file, or this launch would load it and
    // show it again.
    Relaunch();
    EXPECT_TRUE(notifications_->PendingNotifications().empty());
}

TEST_F(BasicNotificationsTest, ADamagedReminderFileIsLoggedAndStartsAfresh) {
    // This is valid JSON with an unusable entry, so the error comes from checking the content and
    // not from parsing. It is written while the old service is live, and the relaunch reads it.
    std::ofstream(dir_.File(LocalNotificationService::kFileName))
        << R"({"pending": [{"id": "x"}]})";
    engine::Log::ClearHistory();
    Relaunch();
    EXPECT_TRUE(notifications_->PendingNotifications().empty());
    int errors = 0;
    for (const auto& line : engine::Log::History())
        errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(BasicNotificationsTest, ASecondComponentOnAnotherObjectRemovesItself) {
    BasicNotifications* first = Make();
    Make();
    // Gives the second component a frame to remove itself before the objects are counted.
    Frames(1);
    EXPECT_EQ(BasicNotifications::Instant(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<BasicNotifications>().size(), 1u);
}

}  // namespace
