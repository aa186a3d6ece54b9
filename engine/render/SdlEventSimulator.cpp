/*
 * Builds SDL events from zeroed structures and pushes them into SDL's queue, so the event pump
 * handles them like real input. Mouse, key and window events carry the id of the backend's window,
 * because the pump drops window events with another id. ResizeWindow instead changes the real
 * window and leaves SDL to announce it. Pushed events take effect only when the queue is next
 * polled.
 */
#include "engine/render/SdlEventSimulator.h"

#include <SDL.h>

#include "engine/render/SdlRenderBackend.h"

namespace engine {
namespace {

bool Push(SDL_Event& e) {
    // SDL_PushEvent gives 1 when queued, 0 when an event filter dropped it and a negative value on
    // error, so a filtered event counts as failure too.
    return SDL_PushEvent(&e) == 1;
}

}  // namespace

bool SdlEventSimulator::MouseButton(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_->windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // These fields hold whole numbers, so the fraction is cut toward zero: 10.9 becomes 10.
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return Push(e);
}

bool SdlEventSimulator::MouseMove(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_->windowId();
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    return Push(e);
}

bool SdlEventSimulator::Key(const std::string& name, bool down) {
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window_->windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The repeat field stays 0, so the pump takes this as a fresh press.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return Push(e);
}

bool SdlEventSimulator::Window(WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_->windowId();
    switch (change) {
        case WindowChange::Minimized:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case WindowChange::Restored:
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
        case WindowChange::Hidden:
            e.window.event = SDL_WINDOWEVENT_HIDDEN;
            break;
        case WindowChange::Shown:
            e.window.event = SDL_WINDOWEVENT_SHOWN;
            break;
        case WindowChange::Resized:
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            break;
        case WindowChange::FocusGained:
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case WindowChange::FocusLost:
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case WindowChange::Close:
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
    }
    return Push(e);
}

bool SdlEventSimulator::ResizeWindow(int width, int height) {
    SDL_Window* window = SDL_GetWindowFromID(window_->windowId());
    // A backend without a window has id 0, for which SDL finds none.
    if (!window || width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(window, width, height);
    return true;
}

bool SdlEventSimulator::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

}  // namespace engine
