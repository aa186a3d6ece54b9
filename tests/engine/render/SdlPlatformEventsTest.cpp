/*
 * Checks that SDL window events end up as input, application state and screenshots. The fixture
 * installs its own input and application state, opens a window and pushes events into SDL through
 * a simulator. Frame() then has SdlPlatformEvents read them and starts a new input frame, after
 * which the tests query Input and Application. A screenshot takes one step more: the key only asks
 * for it, and the next frame the window draws writes the file.
 */
#include "engine/render/SdlPlatformEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/render/SdlEventSimulator.h"
#include "engine/render/SdlRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

// A real SDL window on SDL's dummy video driver (no display needed), with its events pushed
// by hand.
class SdlPlatformEventsTest : public ::testing::Test {
protected:
    // Runs once before the first window is opened, since SDL reads the variable when its video
    // starts. The final 0 keeps a driver already chosen in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    SdlPlatformEventsTest() {
        Log::ClearHistory();
        // Install hands back the state that was in place, which the destructor puts back so that
        // later tests do not see this one's.
        previousInput_ = Input::Install(&input_);
        previousApp_ = Application::Install(&app_);
        window_ = std::make_unique<SdlRenderBackend>(
            SdlWindowDef{"Plumora", 540, 960, false, false, SdlWindowDef::Drawing::Automatic});
        events_ = std::make_unique<SdlPlatformEvents>(*window_);
        os_ = std::make_unique<SdlEventSimulator>(*window_);
        // The process id keeps apart the tests that run at the same time in other processes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("plumora-shots-" + std::to_string(getpid()) + "-" +
                   std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        events_->SetScreenshotFolder(folder_.string());
        events_->PollEvents();  // what the window said about itself on opening
        input_.BeginFrame();
    }
    // The simulator and the event reader both work on the window, so they go before it. Resetting
    // them here, and not leaving it to member destruction, ends them while this test's input and
    // application state are still installed.
    ~SdlPlatformEventsTest() override {
        os_.reset();
        events_.reset();
        window_.reset();
        Input::Install(previousInput_);
        Application::Install(previousApp_);
        std::filesystem::remove_all(folder_);
    }

    // Reading events comes before BeginFrame, so that what was just pushed shows as pressed or
    // released in the frame the test then queries.
    void Frame() {
        events_->PollEvents();
        input_.BeginFrame();
    }

    InputState input_;
    ApplicationState app_;
    InputState* previousInput_ = nullptr;
    ApplicationState* previousApp_ = nullptr;
    std::unique_ptr<SdlRenderBackend> window_;
    std::unique_ptr<SdlPlatformEvents> events_;
    std::unique_ptr<SdlEventSimulator> os_;
    std::filesystem::path folder_;
};

TEST_F(SdlPlatformEventsTest, MouseBecomesThePrimaryPointerInCanvasPixels) {
    if (!window_->ok()) GTEST_SKIP() << "no SDL video driver";
    // The window is half the canvas in each direction, so (270, 480) doubles to canvas (540, 960).
    ASSERT_TRUE(os_->MouseButton(270, 480, true));  // the middle of a 540 x 960 window
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_NEAR(Input::pointerPosition().x, 540.0f, 1e-3f);
    EXPECT_NEAR(Input::pointerPosition().y, 960.0f, 1e-3f);
    os_->MouseMove(0, 0);
    // The move and the release are read in one frame, and the position is already the new one when
    // the release is seen.
    os_->MouseButton(0, 0, false);
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_NEAR(Input::pointerPosition().x, 0.0f, 1e-3f);
}

TEST_F(SdlPlatformEventsTest, KeysGoToInputByName) {
    if (!window_->ok()) GTEST_SKIP() << "no SDL video driver";
    os_->Key("Escape", true);
    os_->Key("A", true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyDown("A"));
    // The release needs a frame of its own, because GetKeyUp reports the change in the frame that
    // read it.
    os_->Key("Escape", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
}

TEST_F(SdlPlatformEventsTest, MinimisingGoesToTheBackgroundAndClosingQuits) {
    if (!window_->ok()) GTEST_SKIP() << "no SDL video driver";
    os_->Window(SdlEventSimulator::WindowChange::Minimized);
    Frame();
    EXPECT_TRUE(Application::isInBackground());
    os_->Window(SdlEventSimulator::WindowChange::Restored);
    Frame();
    EXPECT_FALSE(Application::isInBackground());
    // Minimising and restoring leave the quit request unset; it takes the separate quit event.
    EXPECT_FALSE(Application::quitRequested());
    os_->Quit();
    Frame();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlPlatformEventsTest, F12SavesTheNextFrameAsAPng) {
    if (!window_->ok()) GTEST_SKIP() << "no SDL video driver";
    os_->Key("F12", true);
    Frame();
    ASSERT_FALSE(events_->lastScreenshot().empty());
    // The path is settled when the key is read, but there is no file yet, because there is no new
    // frame to save.
    EXPECT_FALSE(std::filesystem::exists(events_->lastScreenshot()));
    window_->BeginFrame(Color::Hex(0x336699));
    window_->EndFrame();
    EXPECT_TRUE(std::filesystem::exists(events_->lastScreenshot()));
    EXPECT_EQ(render_test::ErrorsContaining(""), 0);
    bool logged = false;
    // The message may be at any level; what counts is that the log names the saved file.
    for (const auto& line : Log::History()) {
        logged |= line.text.find(events_->lastScreenshot()) != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine
