/*
 * Injects pointer, touch, key and text events and checks what the static Input functions report
 * frame by frame. Events queue up in the installed InputState and take effect when the next frame
 * begins, so a test injects, runs a frame and then asks. The fixture adds that state to the engine
 * before any other system of these tests, which lets a UI system added later claim a press before
 * the components update. Pointer 0 is the primary pointer and the other ids are touches.
 */
#include "engine/input/InputState.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using engine::Input;
using engine::InputState;
using engine::PointerPhase;
using engine::Vec2;

namespace {

// A running engine whose first system is an installed input state, as in the app.
class InputTest : public testing_support::EngineFixture {
protected:
    // Install returns the state that was there before, which the destructor puts back so that no
    // pointer to input_ remains behind after the test.
    InputTest() {
        engine_.AddSystem(&input_);
        previous_ = Input::Install(&input_);
    }
    ~InputTest() override {
        Input::Install(previous_);
        engine_.RemoveSystem(&input_);
    }

    InputState input_;
    InputState* previous_ = nullptr;
};

// What the primary pointer reports in one frame: "D" down, "U" up, "H" held.
std::string PrimaryFlags() {
    std::string flags;
    if (Input::GetPointerDown()) flags += 'D';
    if (Input::GetPointerUp()) flags += 'U';
    if (Input::GetPointer()) flags += 'H';
    return flags;
}

// Both lists run in step: entry i of expectedFlags is what is seen after the events of entry i and
// one frame.
struct PrimaryCase {
    const char* name;
    // The events queued before each frame: 'B' began, 'M' moved, 'E' ended, 'C' canceled.
    std::vector<std::string> framesEvents;
    std::vector<std::string> expectedFlags;
};

TEST_F(InputTest, PrimaryPointerReportsEachPressAndReleaseInTheRightFrames) {
    // Down and up are flags of one frame, while held is the state after its last event. So "BE"
    // gives "DU" without H, and "EB" after a press gives "DUH", since the pointer ends up pressed
    // again. A cancel counts as a release, and an end without a press gives nothing.
    const PrimaryCase cases[] = {
        {"press, hold, release", {"B", "", "M", "E", ""}, {"DH", "H", "H", "U", ""}},
        {"release one frame after the press", {"B", "E", ""}, {"DH", "U", ""}},
        {"press and release in one frame", {"BE", ""}, {"DU", ""}},
        {"release, press again in one frame", {"B", "EB", ""}, {"DH", "DUH", "H"}},
        {"canceled press", {"B", "C"}, {"DH", "U"}},
        {"release without a press", {"E", "M"}, {"", ""}},
    };
    for (const PrimaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        // An empty string still runs a frame, which shows how the flags behave when nothing
        // arrives.
        for (const std::string& events : c.framesEvents) {
            for (char e : events) {
                PointerPhase phase = e == 'B'   ? PointerPhase::Began
                                     : e == 'M' ? PointerPhase::Moved
                                     : e == 'E' ? PointerPhase::Ended
                                                : PointerPhase::Canceled;
                Input::InjectPointer(InputState::kPrimaryPointer, phase, {1, 2});
            }
            Frames(1);
            seen.push_back(PrimaryFlags());
        }
        EXPECT_EQ(seen, c.expectedFlags);
        if (Input::GetPointer()) {  // leave the pointer up for the next case
            Input::InjectPointer(InputState::kPrimaryPointer, PointerPhase::Ended, {});
        }
        // One frame applies the release and the second clears its up flag, so the next case starts
        // from a blank state.
        Frames(2);
    }
}

TEST_F(InputTest, PointerPositionIsTheLatestAndTheMouseIsNoTouch) {
    // Two events in one frame: the position skips straight to the later one.
    Input::InjectPointer(0, PointerPhase::Began, {10, 20});
    Input::InjectPointer(0, PointerPhase::Moved, {30, 40});
    EXPECT_EQ(Input::pointerPosition(), Vec2(0, 0)) << "nothing applies before the frame";
    Frames(1);
    EXPECT_EQ(Input::pointerPosition(), Vec2(30, 40));
    EXPECT_EQ(Input::touchCount(), 0);
}

// "id:phase" for every touch of the current frame, with the position and delta where asked.
std::string Touches(bool withMotion = false) {
    // Indexed by the numeric value of the phase, so the names must stand in the order of the
    // PointerPhase values.
    static const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        engine::Touch t = Input::GetTouch(i);
        if (!out.empty()) out += ' ';
        out += std::to_string(t.id) + ':' + kNames[static_cast<int>(t.phase)];
        if (withMotion) {
            // The casts cut off fractions, so the tests use whole coordinates.
            out += '@' + std::to_string(static_cast<int>(t.position.x)) + ',' +
                   std::to_string(static_cast<int>(t.position.y)) + '+' +
                   std::to_string(static_cast<int>(t.deltaPosition.x)) + ',' +
                   std::to_string(static_cast<int>(t.deltaPosition.y));
        }
    }
    return out;
}

TEST_F(InputTest, TwoTouchesGoThroughTheirPhases) {
    Input::InjectPointer(1, PointerPhase::Began, {100, 100});
    Frames(1);
    EXPECT_EQ(Touches(true), "1:Began@100,100+0,0");

    // Moves within one frame are merged, and the delta counts from the last frame: (100, 100) to
    // (120, 90) gives +20,-10. A touch that begins and moves in the same frame still reports
    // Began, but at its newest position, with the 5 it has moved as delta.
    Input::InjectPointer(1, PointerPhase::Moved, {110, 100});
    Input::InjectPointer(1, PointerPhase::Moved, {120, 90});
    Input::InjectPointer(2, PointerPhase::Began, {500, 500});
    Input::InjectPointer(2, PointerPhase::Moved, {505, 500});
    Frames(1);
    EXPECT_EQ(Touches(true), "1:Moved@120,90+20,-10 2:Began@505,500+5,0");

    // With no new events the touches remain, now Stationary and with a zero delta.
    Frames(1);
    EXPECT_EQ(Touches(true), "1:Stationary@120,90+0,0 2:Stationary@505,500+0,0");

    Input::InjectPointer(1, PointerPhase::Ended, {121, 90});
    Input::InjectPointer(2, PointerPhase::Canceled, {505, 500});
    Frames(1);
    EXPECT_EQ(Touches(), "1:Ended 2:Canceled");

    // An ended or canceled touch is reported for one frame and then drops out of the list.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetPointerDown()) << "touches are not the primary pointer";
}

// A touch has one phase per frame, so these three events take three frames. The end is held back
// to the second frame, with its delta from (1, 1) to (2, 2), and the new press to the third, where
// the delta starts at zero again.
TEST_F(InputTest, TouchThatBeganAndEndedBetweenFramesShowsBothPhasesInTurn) {
    Input::InjectPointer(3, PointerPhase::Began, {1, 1});
    Input::InjectPointer(3, PointerPhase::Ended, {2, 2});
    Input::InjectPointer(3, PointerPhase::Began, {7, 7});  // a second tap of the same finger
    Frames(1);
    EXPECT_EQ(Touches(), "3:Began");
    Frames(1);
    EXPECT_EQ(Touches(true), "3:Ended@2,2+1,1");
    Frames(1);
    EXPECT_EQ(Touches(true), "3:Began@7,7+0,0");
}

// The UI the way the UI layer works: after input, before components, it takes presses that
// land on its targets.
class FakeUi : public engine::EngineSystem {
public:
    // Runs before the components' Update in the same frame, so a press claimed here is already
    // hidden from GetPointerDownForGame.
    void PollEvents() override {
        if (Input::GetPointerDown() && Input::IsPointerOverUI()) Input::ConsumePointerDownForUi();
    }
};

class GameSeesPress : public engine::Component {
public:
    // Counts presses through the query that leaves out those the UI took. GetPointerDown would
    // still report them.
    void Update() override { presses += Input::GetPointerDownForGame() ? 1 : 0; }
    int presses = 0;
};

TEST_F(InputTest, PressOnTheUiNeverReachesTheGame) {
    FakeUi ui;
    // Added after input_, because it asks for presses that input_ must have applied first.
    engine_.AddSystem(&ui);
    Input::SetPointerOverUiHandler([](Vec2 p) { return p.y > 1500; });  // a bottom bar
    auto* game = engine::GameObject::Create("game")->AddComponent<GameSeesPress>();

    Input::InjectPointer(0, PointerPhase::Began, {540, 1700});
    Frames(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::pointerDownConsumedByUi());
    EXPECT_EQ(game->presses, 0);

    // Release and new press share a frame. The press at y = 800 is above the bar's limit of 1500
    // on the screen, so it goes to the game.
    Input::InjectPointer(0, PointerPhase::Ended, {540, 1700});
    Input::InjectPointer(0, PointerPhase::Began, {540, 800});
    Frames(1);
    EXPECT_FALSE(Input::pointerDownConsumedByUi()) << "the flag lasts one frame";
    EXPECT_FALSE(Input::IsPointerOverUI());
    EXPECT_EQ(game->presses, 1);
    // The system is a local of this test and must leave the engine before it goes out of scope.
    engine_.RemoveSystem(&ui);
}

TEST_F(InputTest, KeysReportDownHeldAndUp) {
    auto flags = [](const char* key) {
        return std::string(Input::GetKeyDown(key) ? "D" : "") + (Input::GetKeyUp(key) ? "U" : "") +
               (Input::GetKey(key) ? "H" : "");
    };
    Input::InjectKey("Escape", true);
    Input::InjectKey("Space", true);
    Input::InjectKey("Space", false);
    Frames(1);
    EXPECT_EQ(flags("Escape"), "DH");
    EXPECT_EQ(flags("Space"), "DU") << "a tap within one frame is not lost";
    EXPECT_EQ(flags("Return"), "");

    // A second down event for a key that is already held does not count as a new press, so D stays
    // off.
    Input::InjectKey("Escape", true);  // auto-repeat
    Frames(1);
    EXPECT_EQ(flags("Escape"), "H");
    EXPECT_EQ(flags("Space"), "");

    Input::InjectKey("Escape", false);
    Frames(1);
    EXPECT_EQ(flags("Escape"), "U");
    Frames(1);
    EXPECT_EQ(flags("Escape"), "");
}

TEST_F(InputTest, TypedTextIsHandedOutOnceInTheNextFrame) {
    Input::InjectText("Hé");
    Input::InjectText("llo");
    // Text follows the same rule as the other events: it is not available until a frame has run.
    EXPECT_EQ(Input::TakeTextInput(), "");
    Frames(1);
    EXPECT_EQ(Input::TakeTextInput(), "Héllo");
    EXPECT_EQ(Input::TakeTextInput(), "");

    // The first frame hands the text out and the second discards it, so a reader has to ask every
    // frame.
    Input::InjectText("lost");
    Frames(2);
    EXPECT_EQ(Input::TakeTextInput(), "") << "text nobody took is dropped";
}

// Uses no fixture, since the case is about having no state installed. Queries answer with false or
// zero and log nothing; the single log entry comes from the dropped injection.
TEST(InputWithoutStateTest, ReportsNothingAndLogsDroppedInjections) {
    InputState* previous = Input::Install(nullptr);
    engine::Log::ClearHistory();
    Input::InjectPointer(0, PointerPhase::Began, {1, 1});
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::touchCount(), 0);
    auto log = engine::Log::History();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, engine::LogLevel::Error);
    // Restores what was installed before, so later tests are not affected.
    Input::Install(previous);
}

}  // namespace
