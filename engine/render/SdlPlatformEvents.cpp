/*
 * Drains SDL's event queue and turns each event the engine cares about into a call on the
 * application, the input system or the window backend. Pointer positions pass through the
 * backend's WindowToCanvas first, so input arrives in canvas pixels. Changes to the window also
 * mark the shown frame as damaged, which makes the backend refuse a partial redraw until a frame
 * has been finished. Touches keep a small id from press to lift, and a screenshot is only
 * requested here, then written when the backend ends a frame.
 */
#include "engine/render/SdlPlatformEvents.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {
namespace {

// An unset, empty or non-directory value falls back to the working directory. The error code
// overloads keep a failing lookup from throwing; if the working directory can't be read, the
// result is empty.
std::string DefaultScreenshotFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    std::error_code ec;
    if (pictures && *pictures && std::filesystem::is_directory(pictures, ec)) return pictures;
    return std::filesystem::current_path(ec).string();
}

}  // namespace

SdlPlatformEvents::SdlPlatformEvents(SdlRenderBackend& window)
    : window_(&window), screenshotFolder_(DefaultScreenshotFolder()) {}

// Maps SDL's finger id to a small one, counted up from 1 and not reused after a lift: fingers one
// and two get 1 and 2, and if the first lifts and presses again it gets 3. With `create` false an
// unknown finger gives -1.
int SdlPlatformEvents::TouchId(int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = nextTouchId_++;
    fingers_[finger] = id;
    return id;
}

bool SdlPlatformEvents::SaveScreenshot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Takes the first number without a file: with 1 and 2 present, it picks 3. Two requests before
    // a frame ends can pick the same name, as no file exists yet; the later one replaces the
    // earlier.
    for (int n = 1; n < 10000; ++n) {
        fs::path path = fs::path(screenshotFolder_) / ("plumora-" + std::to_string(n) + ".png");
        if (fs::exists(path, ec)) continue;
        lastScreenshot_ = path.string();
        window_->SaveNextFrame(lastScreenshot_);
        return true;
    }
    Log::Error("Screenshot: no free file name in " + screenshotFolder_);
    return false;
}

void SdlPlatformEvents::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // The flag lets only real changes through, so a minimise followed by a hide
                // reports the background once.
                if (!background_) Application::SetInBackground(background_ = true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (background_) Application::SetInBackground(background_ = false);
                break;
            case SDL_WINDOWEVENT:
                // Only window events are filtered by window; input events are taken whichever
                // window they name.
                if (e.window.windowID != window_->windowId()) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (!background_) Application::SetInBackground(background_ = true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (background_) Application::SetInBackground(background_ = false);
                        // Needed even when the app was not in the background, since maximising
                        // lands here too and changes the size.
                        window_->MarkDamaged();
                        window_->RefreshSize();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The contents were lost but the size stands, so a redraw is enough.
                        window_->MarkDamaged();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        window_->MarkDamaged();
                        window_->RefreshSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Application::SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                break;
            // The first finger on a touch screen also arrives as these (SDL's touch mouse), so
            // it drives the primary pointer like the mouse does.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                Input::InjectPointer(
                    InputState::kPrimaryPointer,
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended,
                    window_->WindowToCanvas(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                Input::InjectPointer(InputState::kPrimaryPointer, PointerPhase::Moved,
                                     window_->WindowToCanvas({static_cast<float>(e.motion.x),
                                                              static_cast<float>(e.motion.y)}));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                // A move or lift whose press was not seen has no id and is dropped.
                if (id < 0) break;
                // SDL gives finger positions as fractions of the window, so they are scaled to
                // window points first: 0.5 across a window 800 wide is 400.
                Vec2 window = window_->letterbox().windowSize();
                Vec2 canvas =
                    window_->WindowToCanvas({e.tfinger.x * window.x, e.tfinger.y * window.y});
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                                     : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                              : PointerPhase::Moved;
                Input::InjectPointer(id, phase, canvas);
                // Forgotten only after the Ended phase went out under the same id.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const SDL_Keycode key = e.key.keysym.sym;
                // Repeats are skipped, so holding the key toggles once. The key still reaches the
                // input system below.
                if (down && !e.key.repeat && key == SDLK_F11) window_->ToggleFullscreen();
                if (down && !e.key.repeat && key == SDLK_F12) SaveScreenshot();
                // SDL's key names are the engine's ("Escape", "Space", "A", "F11", "Left" ...).
                const char* name = SDL_GetKeyName(key);
                // Keys SDL has no name for are skipped, as are repeated presses; releases pass
                // through.
                if (name && *name && !(down && e.key.repeat)) Input::InjectKey(name, down);
                break;
            }
            case SDL_TEXTINPUT:
                // Typed text travels apart from key presses, as UTF-8.
                Input::InjectText(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
