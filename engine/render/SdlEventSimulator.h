#pragma once

#include <string>

namespace engine {

class SdlRenderBackend;

// Puts made-up events into SDL's queue for a window, as the OS would: for tests and tools
// that drive a real window without a person at it. SdlPlatformEvents reads them on its next
// poll. Each call returns false (SDL's queue refused) with nothing queued.
class SdlEventSimulator {
public:
    explicit SdlEventSimulator(const SdlRenderBackend& window) : window_(&window) {}

    // Positions in window points.
    bool MouseButton(float x, float y, bool down);
    bool MouseMove(float x, float y);
    // A key by SDL's name of it ("Escape", "A", "F12").
    bool Key(const std::string& name, bool down);
    enum class WindowChange {
        Minimized,
        Restored,
        Hidden,
        Shown,
        Resized,
        FocusGained,
        FocusLost,
        Close
    };
    bool Window(WindowChange change);
    // The window takes a new size in window points, as when the player drags its border: SDL
    // gives it a new surface and queues the size change.
    bool ResizeWindow(int width, int height);
    bool Quit();

private:
    const SdlRenderBackend* window_;
};

}  // namespace engine
