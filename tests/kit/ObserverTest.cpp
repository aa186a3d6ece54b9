/*
 * Checks an observer that keeps callbacks under string keys and hands each notified value on as
 * std::any. The recorders append "name=value" to one shared list, so a single comparison shows
 * which callbacks ran, in what order and with what value.
 */
#include "kit/Observer.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/kit/KitFixture.h"

namespace {

using Kestrin::Observer;

class ObserverTest : public kit_testing::KitFixture {
protected:
    ObserverTest() { observer_ = engine::GameObject::Create("Observer")->AddComponent<Observer>(); }

    Observer::Callback Recorder(const std::string& name) {
        // The cast throws std::bad_any_cast for a value that is not an int, so tests using a
        // recorder notify with plain ints.
        return Observer::MakeCallback([this, name](const std::any& value) {
            heard_.push_back(name + "=" + std::to_string(std::any_cast<int>(value)));
        });
    }

    Observer* observer_ = nullptr;
    std::vector<std::string> heard_;
};

TEST_F(ObserverTest, CallbacksRunInOrderAndLeaveOneAtATime) {
    Observer::Callback a = Recorder("a");
    Observer::Callback b = Recorder("b");
    observer_->Subcribe("coins", a).Subcribe("coins", b).Subcribe("coins", a);
    observer_->Notify("coins", 5);
    EXPECT_EQ((std::vector<std::string>{"a=5", "b=5", "a=5"}), heard_);

    heard_.clear();
    // One removal takes out one registration, the earliest: a, b, a becomes b, a.
    observer_->UnSubcribe("coins", a).Notify("coins", 6).Notify("nobody", 7);
    EXPECT_EQ((std::vector<std::string>{"b=6", "a=6"}), heard_);
}

TEST_F(ObserverTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    observer_->Subcribe(
        "level", Observer::MakeCallback([](const std::any&) { throw std::runtime_error("bad"); }));
    // Placed between the throwing callback and the recorder, so "after=3" shows that neither stops
    // the round.
    observer_->Subcribe("level", nullptr);
    observer_->Subcribe("level", Recorder("after"));
    observer_->Notify("level", 3);
    EXPECT_EQ((std::vector<std::string>{"after=3"}), heard_);
    EXPECT_TRUE(LoggedError("[3rdLib]====>Notify action on key level error: bad<===="));
}

}  // namespace
